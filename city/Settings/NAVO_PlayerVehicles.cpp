/*
 * Hands out the car catalogue through the shared record loader and looks cars up by index. A
 * pointer returned by Find points into the vector, so it must not be kept across AddNewVehicle.
 */
#include "city/Settings/NAVO_PlayerVehicles.h"

#include "vehicle/Settings/VEKO_SettingsRecord.h"

CD_REGISTER(NAVO_PlayerVehicles)

NAVO_PlayerVehicles* NAVO_PlayerVehicles::Instance() {
  static std::shared_ptr<NAVO_PlayerVehicles> cache;
  return veko_detail::LoadRecord(cache);
}

void NAVO_PlayerVehicles::AddNewVehicle(PlayerVehicle newVehicle) { playerVehicles.push_back(std::move(newVehicle)); }

const NAVO_PlayerVehicles::PlayerVehicle* NAVO_PlayerVehicles::Find(int index) const {
  if (index < 0 || index >= static_cast<int>(playerVehicles.size())) return nullptr;
  const PlayerVehicle& v = playerVehicles[static_cast<size_t>(index)];
  return v.vehicle.empty() ? nullptr : &v;
}

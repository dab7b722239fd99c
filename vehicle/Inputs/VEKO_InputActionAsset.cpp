/*
 * Turns the asset field of the settings record, either a name or an inline object, into one live
 * input-action asset, and caches it so that repeated calls for the same record return the same
 * object.
 */
#include "vehicle/Inputs/VEKO_InputActionAsset.h"

#include "engine/core/Log.h"
#include "vehicle/Settings/VEKO_InputActions.h"

namespace {

struct CacheEntry {
  std::weak_ptr<engine::ObjectLife> record;
  std::shared_ptr<engine::InputActionAsset> asset;
};

// Holds a single entry, so asking for a second record replaces the first. The weak reference lets
// the code notice that the record has gone without keeping it alive.
CacheEntry& Cache() {
  static CacheEntry entry;
  return entry;
}

std::shared_ptr<engine::InputActionAsset> Build(const engine::Json& data) {
  if (data.is_string()) {
    const std::string name = data.get<std::string>();
    engine::Json file;
    if (!engine::Assets::ReadJsonFile(engine::Assets::PathOf("input/" + name + ".json"), file)) return nullptr;
    auto asset = engine::InputActionAsset::FromJson(file, "input/" + name + ".json");
    if (asset) asset->SetName(name);
    return asset;
  }
  if (data.is_object()) {
    auto asset = engine::InputActionAsset::FromJson(data, "settings/VEKO_InputActions.json");
    if (asset) asset->SetName("VEKO_InputActions");
    return asset;
  }
  engine::Log::Error("VEKO_InputActions holds no input-action asset; keyboard and gamepad actions are not read.");
  return nullptr;
}

}  // namespace

std::shared_ptr<engine::InputActionAsset> VEKO_InputActionAsset::Get() { return Of(VEKO_InputActions::Instance()); }

std::shared_ptr<engine::InputActionAsset> VEKO_InputActionAsset::Of(VEKO_InputActions* record) {
  if (!record) return nullptr;
  CacheEntry& c = Cache();
  auto life = c.record.lock();
  if (!life || life->object != record || life->destroyed) {
    c.record = record->life();
    // A failed build is stored as null too, and is not tried again while the same record lives.
    c.asset = Build(record->inputActions);
    // Action references in scene data name the asset; they must find this very object.
    if (c.asset) engine::Assets::Add<engine::InputActionAsset>(c.asset->name(), c.asset);
  }
  return c.asset;
}

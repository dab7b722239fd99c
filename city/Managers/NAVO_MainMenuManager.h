#pragma once
// The menu showroom: every catalogue car stands at the spawn point, only the selected one shown; buying
// cars and customization items, and starting a game.
#include <optional>
#include <vector>

#include "city/Base/ANAVO_Manager.h"
#include "city/Base/NAVO_SpawnPoint.h"
#include "city/Managers/NAVO_CartItem.h"
#include "engine/core/Routine.h"

class VEKO_CarController;

class NAVO_MainMenuManager : public ANAVO_Manager {
 public:
  CD_COMPONENT(NAVO_MainMenuManager, ANAVO_Manager)

  std::vector<engine::Ref<VEKO_CarController>> spawnedVehicles;  ///< showroom copies, at catalogue indices
  engine::Ref<NAVO_SpawnPoint> spawnPoint;                       ///< where every showroom car stands
  engine::Ref<VEKO_CarController> currentVehicle;                ///< the car shown now
  int selectedVehicleIndex = 0;                                  ///< catalogue index of the shown car
  std::vector<NAVO_CartItem> itemsInCart;                        ///< never more than one item

  CD_FIELDS(spawnPoint)

  // The scene's showroom, found on first use; nullptr outside the menu scene.
  static NAVO_MainMenuManager* Instance();

  void EnableVehicle();
  void NextVehicle();
  void PreviousVehicle();
  void SelectVehicle();
  int GetVehicleIndex();
  void SelectScene(int sceneIndex);
  void StartScene();
  void PurchaseVehicle();
  void PurchaseVehicleDiamond();
  void AddItemToCart(const NAVO_CartItem& newItem);
  void RemoveItemFromCart(const NAVO_CartItem& newItem);
  void CheckItemPurchased(const NAVO_CartItem& newItem);
  void CheckUpgradePurchased(const NAVO_CartItem& newItem);
  void ClearCart();
  void PurchaseCart();
  // Each shows "Customization saved!" only after a save that happened, and warns without a customizer.
  void SaveCustomization();
  void LoadCustomization();
  void ApplyCustomization();
  void Testing_UnlockAllCars();
  void Testing_AddMoney();
  void Testing_ResetSave();

  CD_METHODS(EnableVehicle, NextVehicle, PreviousVehicle, SelectVehicle, SelectScene, StartScene, PurchaseVehicle,
             PurchaseVehicleDiamond, ClearCart, PurchaseCart, SaveCustomization, Testing_UnlockAllCars,
             Testing_AddMoney, Testing_ResetSave)

  void Awake() override;
  void Start() override;
  // Design time: a spawn point where a new scene's manager expects one.
  void Reset() override;

 private:
  enum class Currency { Money, Diamonds };
  static engine::Ref<NAVO_MainMenuManager> instance;
  void SpawnVehicles();
  NAVO_SpawnPoint& CreateSpawnPoint();
  void Purchase(Currency currency);
  int CatalogueSize() const;
  engine::Routine RedrawAfterPhysicsStep();
};

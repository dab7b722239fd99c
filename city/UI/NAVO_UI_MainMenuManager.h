#pragma once
// The main menu's screens over the showroom: the shop and refit car lists, page switching, the shown car's
// name, stars and stat bars, the buy button by pay kind, money and name, the cart list, the timed
// interstitial, buying cars and the limited-time free-car and add-money offers.
#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "city/Base/ANAVO_Manager.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

class NAVO_MainMenuManager;
class NAVO_UI_CarButton;
class VEKO_CarController;

class NAVO_UI_MainMenuManager : public ANAVO_Manager {
 public:
  CD_COMPONENT(NAVO_UI_MainMenuManager, ANAVO_Manager)

  std::vector<engine::Ref<engine::SceneObject>> panels;
  engine::Ref<engine::SceneObject> welcomePanel;
  engine::Ref<engine::Text> playerNameText;
  engine::Ref<engine::Text> panelTitleText;
  engine::Ref<engine::Text> moneyText;
  engine::Ref<engine::Text> diamondText;
  engine::Ref<engine::Text> vehiclePriceText;
  engine::Ref<engine::SceneObject> selectVehicleButton;
  engine::Ref<engine::SceneObject> purchaseVehicleButton;
  engine::Ref<engine::SceneObject> purchaseCartButton;
  engine::Ref<engine::Image> vehicleStats_Engine;
  engine::Ref<engine::Image> vehicleStats_Handling;
  engine::Ref<engine::Image> vehicleStats_Speed;
  engine::Ref<engine::InputField> playerNameInputField;
  engine::Ref<engine::Image> vehicleStats_Engine_Upgraded;
  engine::Ref<engine::Image> vehicleStats_Handling_Upgraded;
  engine::Ref<engine::Image> vehicleStats_Speed_Upgraded;
  engine::Ref<engine::SceneObject> cartPanel;
  engine::Ref<engine::SceneObject> cartItemsContent;
  engine::Ref<engine::SceneObject> cartItemReference;  ///< template row; filled by its "SetItem"
  std::string CarUIBtnItem = "ui/MainMenuCarButton";   ///< template of one shop car button
  engine::Ref<engine::SceneObject> CarUIBtnParent;
  std::string CarRefitItem = "ui/MainMenuRefitCarButton";  ///< template of one refit car button
  engine::Ref<engine::SceneObject> CarRefitParent;
  std::vector<engine::Ref<NAVO_UI_CarButton>> carUIBtnItems;     ///< by catalogue index
  std::vector<engine::Ref<NAVO_UI_CarButton>> carRefitBtnItems;  ///< by catalogue index
  engine::Ref<engine::Button> CarPricBtn;
  engine::Ref<engine::Button> StartGame;
  engine::Ref<engine::SceneObject> CarinfoObj;             ///< holds the upgrade rows
  std::vector<std::shared_ptr<engine::Sprite>> BuyBtnBgs;  ///< by pay kind
  engine::Ref<engine::SceneObject> ShopPanel;
  engine::Ref<engine::SceneObject> MainPanel;
  engine::Ref<engine::SceneObject> CarRefitPanel;
  engine::Ref<engine::Image> BtnCarShop;
  engine::Ref<engine::Image> BtnAutoSaer;
  std::vector<std::shared_ptr<engine::Sprite>> BtnCarShopSprites;
  std::vector<std::shared_ptr<engine::Sprite>> BtnAutoSaerSprites;
  engine::Ref<engine::Text> CarName;
  engine::Ref<engine::Text> CarDescriptionCarName;
  engine::Ref<engine::Image> CarImage;
  std::vector<engine::Ref<engine::SceneObject>> CarStarsObj;
  engine::Ref<engine::Text> ADCoinText;
  engine::Ref<engine::SceneObject> m_limitedTimeFreeCarPanel;
  std::vector<int> ViweCarList;
  std::vector<engine::Ref<engine::Text>> LimitedCarNames;
  std::vector<engine::Ref<engine::Text>> LimitedCarSpeeds;
  std::vector<engine::Ref<engine::Image>> LimitedCarImgs;
  std::vector<int> freeCarCandidates;
  engine::RoutineHandle adRoutine;
  std::vector<engine::Ref<engine::SceneObject>> Guides;
  engine::Ref<engine::SceneObject> RefitBtns;
  float adInterval = 30;

  CD_FIELDS(panels, welcomePanel, playerNameText, panelTitleText, moneyText, diamondText, vehiclePriceText,
            selectVehicleButton, purchaseVehicleButton, purchaseCartButton, vehicleStats_Engine, vehicleStats_Handling,
            vehicleStats_Speed, playerNameInputField, vehicleStats_Engine_Upgraded, vehicleStats_Handling_Upgraded,
            vehicleStats_Speed_Upgraded, cartPanel, cartItemsContent, cartItemReference, CarUIBtnItem, CarUIBtnParent,
            CarRefitItem, CarRefitParent, CarPricBtn, StartGame, CarinfoObj, BuyBtnBgs, ShopPanel, MainPanel,
            CarRefitPanel, BtnCarShop, BtnAutoSaer, BtnCarShopSprites, BtnAutoSaerSprites, CarName,
            CarDescriptionCarName, CarImage, CarStarsObj, ADCoinText, m_limitedTimeFreeCarPanel, LimitedCarNames,
            LimitedCarSpeeds, LimitedCarImgs, Guides, RefitBtns, adInterval)

  static constexpr float kAdInterval = 30;
  static constexpr float kFreeCarSeconds = 1800;  ///< how long a limited-time free car is lent
  static constexpr int kAddCoinDefault = 600;
  static constexpr int kPanelAddMoney = 2000;

  // The live menu hub, else the first in the loaded scenes; nullptr outside the menu.
  static NAVO_UI_MainMenuManager* Instance();

  // ---- the hub ----
  void CheckCurrentVehicle();
  void OnClickSwitchCar(int i);
  void OnClickRefitCar(int i);
  void ShowCarShopPanel();
  void CloseCarShopPanel();
  void ShowCarRefitPanel();
  void CloseCarRefitPanel();
  void OpenPanel(engine::SceneObject* activePanel);
  // The sub-panel of `panels` with that name (scene buttons pass names, not objects); unknown names log.
  void OpenPanelNamed(std::string name);
  // Every sub-panel hidden: back to the page under them.
  void ClosePanels() { OpenPanel(nullptr); }
  void SetPanelTitleText(const std::string& title);
  void ShowChangerNamePanel();
  void SetPlayerName(const std::string& Name);
  // The name entry's Done button: an empty entry keeps the stored name.
  void SubmitPlayerName();
  void SetPlayerNameText(const std::string& title);
  void UpdateCartItemsList();
  void PurchaseCart();
  void ClearCart();
  void ResetAdInterval();
  void EnableVehicle();
  void SelectVehicle();
  void NextVehicle();
  void PreviousVehicle();
  void SelectScene(int sceneIndex);
  void Testing_UnlockAllCars();
  void Testing_ResetSave();
  void Testing_AddMoney();
  void StartScene();
  engine::Routine WaitForInterstitialAndShow();

  // ---- buying cars ----
  void PurchaseVehicle();
  void PurchaseWithGold(int vehicleIndex);
  void PurchaseWithDiamond(int vehicleIndex);
  void PurchaseWithAd(int vehicleIndex);
  void UpdateUIAfterPurchase(int vehicleIndex);
  void LogFirstUnlockEvent();
  void UpdatePurchaseButton(const std::shared_ptr<engine::Sprite>& picture, const std::string& priceText,
                            float textWidth);
  void UpdateUIForOwnedVehicle(int vehicleIndex);
  void UpdateUIForUnlockedVehicle(int vehicleIndex);
  int GetWatchAdCount(const std::string& carName);
  void SetHasWatchAD(const std::string& carName);
  bool HasADLimitUp(const std::string& carName);
  void UpdateAdCountUI(int vehicleIndex);

  // ---- offers ----
  void OnClickAddCoin();
  int GetWatchAdCountAddCoin();
  void SetHasWatchADAddCoin(int num);
  void OnClickLimitedUnlock(int carindex);
  void SaveUnlockTime(int vehicleIndex);
  void ClearUnlockTime(int vehicleIndex);
  void RelockVehicleAfterTime(int vehicleIndex, float delayInSeconds);
  void UpdateLimitedTimeFreeCarUI();
  void CheckOfflineTimers();
  // Whether a relock of that car is waiting; one at most per car.
  bool HasPendingRelock(int vehicleIndex) const { return relocks_.count(vehicleIndex) != 0; }

  CD_METHODS(OpenPanelNamed, ClosePanels, OnClickSwitchCar, OnClickRefitCar, ShowCarShopPanel, CloseCarShopPanel, ShowCarRefitPanel,
             CloseCarRefitPanel, ShowChangerNamePanel, SubmitPlayerName, UpdateCartItemsList, PurchaseCart, ClearCart,
             ResetAdInterval, SelectVehicle, NextVehicle, PreviousVehicle, SelectScene, Testing_UnlockAllCars,
             Testing_ResetSave, Testing_AddMoney, StartScene, PurchaseVehicle, OnClickAddCoin, OnClickLimitedUnlock)

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static engine::Ref<NAVO_UI_MainMenuManager> instance;
  NAVO_MainMenuManager* Showroom() const;
  void DrawMoney();
  void DrawDiamonds();
  void BuildCarLists();
  void Highlight(const std::vector<engine::Ref<NAVO_UI_CarButton>>& list, int i, bool shopList);
  void SetBuyButtonForPayType(int vehicleIndex);
  void ShowBuyButton(bool show);
  void ShowStartGame(bool show);
  void UpgradeRows(bool open, int vehicleIndex);
  void BuildFreeCarOffer();
  void Relock(int vehicleIndex);
  void UnlockAndShow(int vehicleIndex);
  void CountCarUnlockForTasks();
  engine::Routine ShowAdRoutine();
  engine::Routine RelockRoutine(int vehicleIndex, float delayInSeconds);

  uint64_t moneySub_ = 0, diamondSub_ = 0, vehicleSub_ = 0;
  std::map<int, engine::RoutineHandle> relocks_;
};

// Calls a method of a component of the layer above by its type and method names, on `root` or below it
// (inactive ones included); false when there is none. The menu reaches the other screens this way.
bool NAVO_CallOnComponent(engine::SceneObject* root, std::string_view typeName, std::string_view method,
                          const std::any* argument = nullptr);

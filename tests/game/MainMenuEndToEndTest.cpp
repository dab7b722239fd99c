// A first run of the game on a fresh data folder, played by clicks through the event system: the loading
// scene opens the menu, a money car is bought, painted and its engine upgraded, the prize wheel is spun, and
// Play starts the night city with it, where the first mission is taken from a marker and won.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ServicesTest.h"
#include "city/Base/NAVO.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Managers/NAVO_MainMenuManager.h"
#include "city/Managers/NAVO_MarkerManager.h"
#include "city/Misc/NAVO_Marker.h"
#include "city/Player/NAVO_Player.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "city/Save/NAVO_SaveGameManager.h"
#include "city/Settings/NAVO_PlayerVehicles.h"
#include "city/UI/NAVO_UI_MainMenuManager.h"
#include "city/UI/NAVO_UI_PurchaseItem.h"
#include "engine/ui/Text.h"
#include "engine/storage/DataPaths.h"
#include "engine/ui/UIDriver.h"

using game_tests::ServicesTest;

namespace {

constexpr const char* kMenu = "MenuCanvas/MainMenuCanvas/";
constexpr const char* kShop = "MenuCanvas/MainMenuCanvas/ShopPanel/";

class MainMenuEndToEndTest : public ServicesTest {
 protected:
  MainMenuEndToEndTest() {
    engine::Assets::SetRoot(testing_support::SourceAssets());
    engine::DataPaths::SetPersistentDataPath(data.path());
    NAVO_SaveGameManager::Delete();
    EXPECT_TRUE(world->LoadBuildList(engine::Assets::PathOf("scenes/build.json")));
  }
  ~MainMenuEndToEndTest() override {
    NAVO_SaveGameManager::Delete();
    engine::DataPaths::ClearPersistentDataPath();
  }

  // Game time and the service clock together, a tenth of a second a frame.
  void Play(double seconds) { Run(seconds, 0.1); }
  // The price a tag shows, "$800" read as 800; 0 when it shows none.
  int PriceOf(const std::string& path) {
    engine::SceneObject* tag = world->Find(path);
    auto* item = tag ? tag->GetComponent<NAVO_UI_PurchaseItem>() : nullptr;
    if (!item || !item->priceText) return 0;
    const std::string& t = item->priceText->text;
    return t.size() > 1 && t[0] == '$' ? std::atoi(t.c_str() + 1) : 0;
  }
  // In the city as a first-time player: the greeting is closed, the car drives into the nearest mission
  // marker, the offer accepts itself, the mission is won (scripted), and the new-car and win panels are
  // closed; the win panel pays the reward.
  void PlayTheFirstMission(NAVO_GameplayManager& gm, int& paid) {
    const std::string hud = "Managers/HUD/";
    Play(0.5);
    ASSERT_TRUE(Click(hud + "TutorialPanel/Popup/Box/BtnOk"));
    NAVO_MarkerManager* markers = NAVO_MarkerManager::Instance();
    ASSERT_TRUE(markers && !markers->allMarkers.empty());
    NAVO_Player* p = gm.player.get();
    NAVO_Marker* marker = nullptr;
    float nearest = 1e9f;
    for (const auto& m : markers->allMarkers)
      if (m && m->sceneObject().activeInHierarchy()) {
        const float d = (m->transform().position() - p->transform().position()).magnitude();
        if (d < nearest) nearest = d, marker = m.get();
      }
    ASSERT_NE(marker, nullptr);
    // A scripted car: set down 12 m short of the marker and rolled into it at 20 km/h.
    engine::RigidBody* body = p->CarController()->Rigid();
    ASSERT_NE(body, nullptr);
    engine::Vector3 to = marker->transform().position() - p->transform().position();
    to.y = 0;
    const engine::Vector3 dir = to.normalized();
    const engine::Vector3 start = marker->transform().position() - dir * 12 + engine::Vector3{0, 0.5f, 0};
    p->CarController()->sceneObject().transform().SetPositionAndRotation(
        start, engine::Quaternion::LookRotation(dir, engine::Vector3::up()));
    auto offered = [&] { return world->Find(hud + "TaskInfoPanel") != nullptr || gm.OnMission(); };
    for (int i = 0; i < 200 && !offered(); ++i) {
      body->SetVelocity(dir * (20 / 3.6f) + engine::Vector3{0, body->velocity().y, 0});
      Run(0.02, 0.02);
    }
    ASSERT_TRUE(offered()) << "the car reached the marker and its offer came up";
    // The offer counts down its three seconds in the slowed game (a tenth of real time).
    for (int i = 0; i < 100 && !gm.OnMission(); ++i) Run(0.5, 0.1);
    ASSERT_TRUE(gm.OnMission()) << "the offer accepted itself";
    Play(4);  // the mission's countdown
    const int reward = gm.currentMission->reward;
    gm.MissionCompleted(true);
    Play(2);  // the bar's animation
    engine::SceneObject* label = world->Find(hud + "NewItemPanel/Box/ItemObj/Progress");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, "50%");
    ASSERT_TRUE(Click(hud + "NewItemPanel/Box/BtnClose"));
    const int before = NAVO::GetMoney();
    ASSERT_TRUE(Click(hud + "WinPanel/Box/GuideButtons/Close") || Click(hud + "WinPanel/Box/Buttons/Close"));
    EXPECT_EQ(NAVO::GetMoney(), before + reward);
    paid = NAVO::GetMoney() - before;
    EXPECT_EQ(engine::Time::timeScale(), 1);
  }
  bool Click(const std::string& path) {
    const bool clicked = engine::UIDriver::Click(*world, path);
    Play(0.2);
    return clicked;
  }
};

}  // namespace

TEST_F(MainMenuEndToEndTest, AFirstRunDressesANewCarSpinsTheWheelAndWinsItsFirstMission) {
  ASSERT_NE(world->LoadSceneNow(0), nullptr);
  for (int i = 0; i < 120 && world->activeScene().name() != "MainMenu"; ++i) Play(0.1);
  ASSERT_EQ(world->activeScene().name(), "MainMenu");
  Play(1);
  NAVO_UI_MainMenuManager* hub = NAVO_UI_MainMenuManager::Instance();
  ASSERT_NE(hub, nullptr);
  const auto& cars = NAVO_PlayerVehicles::Instance()->playerVehicles;
  const int money = NAVO::GetMoney();
  int car = -1;
  for (size_t n = 1; n < cars.size() && car < 0; ++n)
    if (cars[n].payType == 0 && cars[n].price <= money) car = static_cast<int>(n);
  ASSERT_GT(car, 0) << "a fresh profile can afford some money car";
  EXPECT_EQ(hub->moneyText->text, "$" + std::to_string(money));

  ASSERT_TRUE(Click(std::string(kShop) + "CarList/CarButton_" + std::to_string(car)));
  EXPECT_EQ(NAVO_MainMenuManager::Instance()->selectedVehicleIndex, car);
  EXPECT_FALSE(hub->StartGame->sceneObject().activeSelf());
  ASSERT_TRUE(Click(std::string(kShop) + "CarPricBtn"));
  EXPECT_EQ(hub->moneyText->text, "$" + std::to_string(money - cars[static_cast<size_t>(car)].price));
  int expected = money - cars[static_cast<size_t>(car)].price;

  // The garage: a paint for the new car, bought at its price tag.
  ASSERT_TRUE(Click(std::string(kShop) + "RefitBtns"));
  const std::string refit = std::string(kMenu) + "CarRefitPanel/Panel/";
  ASSERT_TRUE(Click(std::string(kMenu) + "CarRefitPanel/RefitCars/CarButton_" + std::to_string(car)));
  ASSERT_EQ(NAVO_MainMenuManager::Instance()->selectedVehicleIndex, car);
  ASSERT_TRUE(Click(refit + "ColorPanel/ColorBlue"));
  const int paintPrice = PriceOf(refit + "ColorsBuyBtns/BuyColorBlue");
  ASSERT_GT(paintPrice, 0);
  ASSERT_TRUE(Click(refit + "ColorsBuyBtns/BuyColorBlue"));
  expected -= paintPrice;
  EXPECT_EQ(NAVO::GetMoney(), expected);

  // The shop page's upgrade rows: the engine once.
  ASSERT_TRUE(Click(std::string(kMenu) + "Tabs/BtnCarShop"));
  const std::string engineRow = std::string(kShop) + "CarinfoObj/UpgradeRows/Panel/Rows/Engine/UpgradeBtn";
  const int enginePrice = cars[static_cast<size_t>(car)].UpEnginePrice;
  ASSERT_GT(enginePrice, 0);
  Play(0.5);  // the rows refresh a moment after the page opens
  engine::SceneObject* priceLabel = world->Find(engineRow + "/Price");
  ASSERT_NE(priceLabel, nullptr);
  EXPECT_EQ(priceLabel->GetComponent<engine::Text>()->text, std::to_string(enginePrice))
      << "the row shows the bought car's own upgrade price";
  const int before = NAVO::GetMoney();
  ASSERT_TRUE(Click(engineRow));
  EXPECT_EQ(NAVO::GetMoney(), before - enginePrice) << "the first engine level is paid at the row's price";
  expected = NAVO::GetMoney();

  // The prize wheel from the home page: no free spin on a fresh install, so an advert pays for one.
  ASSERT_TRUE(Click(std::string(kMenu) + "Tabs/BtnHome"));
  ASSERT_TRUE(Click(std::string(kMenu) + "MainPanel/PrizeWheelBtn"));
  const int diamonds = NAVO::GetDiamond();
  ASSERT_TRUE(Click(std::string(kMenu) + "PrizeWheel/Panel/Spin"));
  Play(12);  // the advert, the spin and the prize's popup
  const int spins = engine::KeyValueStore::Shared().GetInt("prizeCount", 0);
  EXPECT_TRUE(NAVO::GetMoney() > expected || NAVO::GetDiamond() > diamonds || spins > 0) << "the wheel paid a prize";
  expected = NAVO::GetMoney();
  ASSERT_TRUE(Click(std::string(kMenu) + "PrizeWheel/Panel/Close"));
  Play(6);  // the interstitial that closing the wheel asks for
  ASSERT_TRUE(Click(std::string(kShop) + "StartGame"));
  Play(0.5);
  ASSERT_EQ(world->activeScene().name(), "Gameplay_night");
  for (int i = 0; i < 50 && !(NAVO_GameplayManager::Instance() && NAVO_GameplayManager::Instance()->player); ++i)
    Play(0.1);
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  ASSERT_TRUE(gm && gm->player);
  const int beforeCity = NAVO::GetMoney();
  int paid = 0;
  PlayTheFirstMission(*gm, paid);
  ASSERT_GT(paid, 0);
  // Besides the reward only what the city pays on its own (cones hit, score) may have come in.
  expected += NAVO::GetMoney() - beforeCity;

  // The save file holds the new money, the two owned cars and the choice; the store the once-only flags.
  NAVO_SaveGameManager::saveData = NAVO_SaveData{};
  EXPECT_EQ(NAVO::GetMoney(), expected);
  EXPECT_TRUE(NAVO::IsOwnedVehicle(0));
  EXPECT_TRUE(NAVO::IsOwnedVehicle(car));
  for (size_t n = 1; n < cars.size(); ++n) {
    if (static_cast<int>(n) != car) {
      EXPECT_FALSE(NAVO::IsOwnedVehicle(static_cast<int>(n))) << n;
    }
  }
  EXPECT_EQ(NAVO::GetVehicle(), car);
  engine::KeyValueStore store(std::filesystem::path(data.path()) / "prefs.json");
  EXPECT_EQ(store.GetInt("Game_First_UnlockVehicle"), 1);
  EXPECT_EQ(store.GetInt("Game_First_ClickPlay"), 1);
  // The city's round: the task list counted the mission, and the new-car bar stands at half.
  EXPECT_GE(store.GetInt("TaskEntryCount"), 1);
  EXPECT_GE(store.GetInt("TaskCompletionCount"), 1);
  EXPECT_FLOAT_EQ(store.GetFloat("NewItemProgress"), 50);
  for (const char* service : {"analytics", "social"}) {
    SCOPED_TRACE(service);
    const auto events = EventsTo(service);
    EXPECT_EQ(Count(events, "Game_First_UnlockVehicle"), 1);
    EXPECT_EQ(Count(events, "Game_First_ClickPlay"), 1);
    EXPECT_EQ(Count(events, "Game_First_SpinWheel"), 1);
  }
}

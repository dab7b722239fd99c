/*
 * Exercises the showroom menu: every catalogue car is spawned once, one at a time is shown, and
 * cars and custom parts are bought with money or diamonds. Most tests call Showroom first, then
 * use the manager's public methods as the menu buttons would, and read the outcome from the active
 * cars, the saved values, the cart and the toast text. Prices and ownership are held in the shared
 * catalogue and the saved data, so tests put both into a known state before acting. The last test
 * loads the shipped menu scene instead and checks that its parts fit together.
 */
#include "CityTest.h"
#include "city/Cameras/NAVO_Camera_Orbit.h"
#include "city/Managers/NAVO_MainMenuManager.h"
#include "city/Managers/NAVO_SceneManager.h"
#include "city/UI/NAVO_UI_PurchaseItem.h"
#include "engine/render/Camera.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

using Item = NAVO_CartItem;
using ItemType = NAVO_CartItem::CartItemType;

class NAVO_MainMenuManagerTest : public city_test::CityTest {
 protected:
  // A showroom with its spawn point and informer, through its first frame.
  NAVO_MainMenuManager& Showroom(bool withSpawnPoint = true) {
    informer = &world.CreateObject("Informer").AddComponent<NAVO_UI_Informer>();
    engine::SceneObject& floor = world.CreateObject("Floor");
    floor.AddComponent<engine::BoxCollider>().size = {40, 1, 40};
    floor.transform().SetPosition({0, -0.5f, 0});
    auto& mm = world.CreateObject("Showroom").AddComponent<NAVO_MainMenuManager>();
    // The spot is attached before the first frame, because the manager looks for it when it starts
    // and makes one of its own if none is set.
    if (withSpawnPoint) {
      engine::SceneObject& sp = world.CreateObject("Spot");
      sp.transform().SetPosition({3, 0.6f, 4});
      mm.spawnPoint.Reset(&sp.AddComponent<NAVO_SpawnPoint>());
    }
    Frames(1);
    return mm;
  }
  static int ActiveCount(const NAVO_MainMenuManager& mm) {
    int n = 0;
    // The null test comes first, so an empty slot counts as 0 and is never dereferenced; a car
    // that is present adds 1 when active.
    for (const auto& v : mm.spawnedVehicles) n += v && v->sceneObject().activeSelf();
    return n;
  }
  std::string Toast() const { return informer ? informer->text : std::string(); }
};

TEST_F(NAVO_MainMenuManagerTest, EveryCatalogueCarStandsAtTheSpotAndOnlyTheSavedOneIsShown) {
  // Saved before the showroom is built, as the manager takes its first selection from this value.
  // Using 1 and not the default 0 shows that it was really read.
  NAVO::SetVehicle(1);
  auto& mm = Showroom();
  const size_t n = Catalogue().playerVehicles.size();
  ASSERT_EQ(mm.spawnedVehicles.size(), n);
  EXPECT_EQ(mm.selectedVehicleIndex, 1);
  EXPECT_EQ(ActiveCount(mm), 1);
  ASSERT_TRUE(mm.currentVehicle);
  EXPECT_EQ(mm.currentVehicle.get(), mm.spawnedVehicles[1].get());
  EXPECT_EQ(VEKO_SceneManager::Instance()->activePlayerVehicle.get(), mm.currentVehicle.get());
  EXPECT_FALSE(mm.currentVehicle->canControl);
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  for (const auto& v : mm.spawnedVehicles) {
    ASSERT_TRUE(v);
    // The cars share one spot, which works because all but one are inactive. Half a metre is
    // allowed for settling on the floor.
    EXPECT_LT((v->transform().position() - engine::Vector3{3, 0.6f, 4}).magnitude(), 0.5f) << v->name();
    ASSERT_NE(v->Lights(), nullptr);
    EXPECT_TRUE(v->Lights()->lowBeamHeadlights);
    // A first start stores each car's default loadout under its own key.
    ASSERT_NE(v->Customizer(), nullptr);
    EXPECT_TRUE(store.HasKey(v->Customizer()->saveFileName)) << v->Customizer()->saveFileName;
  }
}

TEST_F(NAVO_MainMenuManagerTest, SteppingWrapsAroundTheCatalogueWithoutSavingTheChoice) {
  auto& mm = Showroom();
  const int last = static_cast<int>(Catalogue().playerVehicles.size()) - 1;
  const int saved = NAVO::GetVehicle();
  // Placed on the last car directly, so that a single step crosses the end. With three cars the
  // index would go from 2 to 0 and then back to 2.
  mm.selectedVehicleIndex = last;
  mm.NextVehicle();
  EXPECT_EQ(mm.selectedVehicleIndex, 0);
  mm.PreviousVehicle();
  EXPECT_EQ(mm.selectedVehicleIndex, last);
  EXPECT_EQ(mm.currentVehicle.get(), mm.spawnedVehicles[static_cast<size_t>(last)].get());
  EXPECT_EQ(ActiveCount(mm), 1);
  // Browsing must leave the saved choice alone; only SelectVehicle writes it, which the next two
  // lines confirm.
  EXPECT_EQ(NAVO::GetVehicle(), saved);
  mm.SelectVehicle();
  EXPECT_EQ(NAVO::GetVehicle(), last);
  EXPECT_TRUE(log.Contains("selectedVehicleIndex:" + std::to_string(last)));
}

TEST_F(NAVO_MainMenuManagerTest, ShowingAFreeCarOwnsItAndShowingAPricedOneDoesNot) {
  // Starting from car 0, the first step shows the free car and the second the one priced at 1. The
  // lowest possible price is enough to keep a car from being given away.
  Catalogue().playerVehicles[1].price = 0;
  Catalogue().playerVehicles[2].price = 1;
  auto& mm = Showroom();
  ASSERT_FALSE(NAVO::IsOwnedVehicle(1));
  mm.NextVehicle();
  EXPECT_TRUE(NAVO::IsOwnedVehicle(1));
  mm.NextVehicle();
  EXPECT_FALSE(NAVO::IsOwnedVehicle(2));
}

TEST_F(NAVO_MainMenuManagerTest, BuyingTakesThePriceOnceAndNamesAShortfall) {
  struct Case {
    bool diamonds;
    int balance, price;
    std::string toast;
    bool owned;
  };
  // The shortfall in the toast is price minus balance, 1000 - 700 = 300 and 12 - 5 = 7, and the
  // balance is then left untouched. A purchase leaves 1500 - 1000 = 500 or 20 - 12 = 8. Both
  // currencies are charged from the same price field.
  const Case cases[] = {
      {false, 700, 1000, "300 more money needed to purchase this vehicle!", false},
      {true, 5, 12, "7 more money needed to purchase this vehicle!", false},
      {false, 1500, 1000, "New vehicle has been purchased!", true},
      {true, 20, 12, "New vehicle has been purchased!", true},
  };
  auto& mm = Showroom();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toast + (c.diamonds ? " (diamonds)" : " (money)"));
    // All rows use car 1 in one showroom. The third row buys it, so without locking it again the
    // fourth would begin with a car that is already owned.
    NAVO::LockVehicle(1);
    Catalogue().playerVehicles[1].price = c.price;
    // ChangeMoney and ChangeDiamond add an amount, so passing the difference from the current
    // balance sets it to exactly the row's value.
    if (c.diamonds) NAVO::ChangeDiamond(c.balance - NAVO::GetDiamond());
    else
      NAVO::ChangeMoney(c.balance - NAVO::GetMoney());
    mm.selectedVehicleIndex = 1;
    c.diamonds ? mm.PurchaseVehicleDiamond() : mm.PurchaseVehicle();
    EXPECT_EQ(Toast(), c.toast);
    EXPECT_EQ(NAVO::IsOwnedVehicle(1), c.owned);
    const int left = c.diamonds ? NAVO::GetDiamond() : NAVO::GetMoney();
    EXPECT_EQ(left, c.owned ? c.balance - c.price : c.balance);
    // An owned car is not sold again.
    c.diamonds ? mm.PurchaseVehicleDiamond() : mm.PurchaseVehicle();
    EXPECT_EQ(c.diamonds ? NAVO::GetDiamond() : NAVO::GetMoney(), left);
  }
}

TEST_F(NAVO_MainMenuManagerTest, CartHoldsOneUnboughtItemAndABoughtOneClearsItsKind) {
  auto& mm = Showroom();
  // Two items of the same type with different keys, so the cart has to compare kinds and not just
  // names.
  const Item red{ItemType::Paint, "Paint_Red", "Red", 300}, blue{ItemType::Paint, "Paint_Blue", "Blue", 400};
  mm.CheckItemPurchased(red);
  mm.CheckItemPurchased(blue);
  ASSERT_EQ(mm.itemsInCart.size(), 1u);
  // The first unbought paint keeps its place; checking the second neither replaces it nor adds to
  // it.
  EXPECT_EQ(mm.itemsInCart[0], red);
  // Marks blue as bought through its own key. Checking it again then empties the cart, because an
  // owned paint takes the place of the unpaid red one.
  engine::KeyValueStore::Shared().SetInt("Paint_Blue", 1);
  mm.CheckItemPurchased(blue);
  EXPECT_TRUE(mm.itemsInCart.empty());
}

TEST_F(NAVO_MainMenuManagerTest, PayingTheCartStoresItsItemsAndTellsTheirPriceTags) {
  auto& mm = Showroom();
  auto& tag = world.CreateObject("Tag").AddComponent<NAVO_UI_PurchaseItem>();
  tag.sceneObject().SetActive(false);  // a tag on a closed tab is told too
  const Item neon{ItemType::Neon, "Neon_Green", "Green", 900};
  tag.item = neon;
  // 800 is 100 short of the price of 900. The refused payment must keep both the money and the
  // cart, so that adding 200 lets the very same cart go through and leaves 1000 - 900 = 100.
  NAVO::ChangeMoney(800 - NAVO::GetMoney());
  mm.AddItemToCart(neon);
  mm.PurchaseCart();
  EXPECT_EQ(Toast(), "Not enough money to purchase the cart!");
  EXPECT_EQ(NAVO::GetMoney(), 800);
  EXPECT_EQ(mm.itemsInCart.size(), 1u);
  NAVO::ChangeMoney(200);
  mm.PurchaseCart();
  EXPECT_EQ(NAVO::GetMoney(), 100);
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("Neon_Green", 0), 1);
  EXPECT_TRUE(mm.itemsInCart.empty());
  EXPECT_TRUE(tag.isPurchased);
  EXPECT_EQ(Toast(), "Customization saved!");
}

TEST_F(NAVO_MainMenuManagerTest, StartingAGameDropsUnpaidPreviewsAndSavesTheStoredLoadout) {
  auto& mm = Showroom();
  // The wheel is only in the cart and never paid for, so starting a game has to discard it without
  // writing its key.
  mm.AddItemToCart({ItemType::Wheel, "Wheel_Sport", "Sport", 500});
  mm.StartScene();
  EXPECT_TRUE(mm.itemsInCart.empty());
  EXPECT_EQ(Toast(), "Customization saved!");
  EXPECT_FALSE(engine::KeyValueStore::Shared().HasKey("Wheel_Sport"));
}

TEST_F(NAVO_MainMenuManagerTest, ACarWithoutCustomizerIsNamedAndNothingClaimsASave) {
  auto& mm = Showroom();
  // A controller with nothing else on its object stands in for a car that lacks a customizer, and
  // replaces the current car of a showroom that is otherwise complete.
  auto& bare = world.CreateObject("Bare").AddComponent<VEKO_CarController>();
  mm.currentVehicle.Reset(&bare);
  // Removes any toast left by the setup, so that text found afterwards could only come from
  // SaveCustomization.
  informer->text.clear();
  mm.SaveCustomization();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Customizer couldn't found on this player vehicle named Bare"));
  EXPECT_EQ(Toast(), "");
}

TEST_F(NAVO_MainMenuManagerTest, MissingSpawnPointIsMadeAtTheDefaultSpot) {
  auto& mm = Showroom(false);
  ASSERT_TRUE(mm.spawnPoint);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Spawn point couldn't found, creating it at vector3 zero."));
  EXPECT_LT((mm.spawnPoint->transform().position() - engine::Vector3{0, 1.5f, 15}).magnitude(), 1e-4f);
  EXPECT_EQ(mm.spawnPoint->sceneObject().name(), "NAVO_SpawnPoint");
}

TEST_F(NAVO_MainMenuManagerTest, ShippedMenuSceneShowsTheSelectedCarToTheOrbitCamera) {
  // The list must be loaded first, since the next line picks the scene by its index in it.
  ASSERT_TRUE(world.LoadBuildList(engine::Assets::PathOf("scenes/build.json")));
  ASSERT_NE(world.LoadSceneNow(NAVO::kMainMenuBuildIndex), nullptr);
  Seconds(1);
  NAVO_MainMenuManager* mm = NAVO_MainMenuManager::Instance();
  ASSERT_NE(mm, nullptr);
  ASSERT_TRUE(mm->currentVehicle);
  EXPECT_EQ(ActiveCount(*mm), 1);
  auto* orbit = world.FindObjectOfType<NAVO_Camera_Orbit>();
  ASSERT_NE(orbit, nullptr);
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  const engine::Vector3 view = cam->WorldToViewportPoint(mm->currentVehicle->transform().position());
  // Depth is checked before the picture position: a point behind the camera can also project to
  // the middle of the view.
  EXPECT_GT(view.z, 0);
  // Viewport coordinates run from 0 to 1, so 0.5 is the centre. The height gets a wider margin
  // than the width.
  EXPECT_NEAR(view.x, 0.5f, 0.1f);
  EXPECT_NEAR(view.y, 0.5f, 0.2f);
  NAVO_SceneManager* sm = NAVO_SceneManager::Instance();
  ASSERT_NE(sm, nullptr);
  EXPECT_EQ(sm->CheckMisconfigurations(), std::vector<std::string>{});
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, ""));
}

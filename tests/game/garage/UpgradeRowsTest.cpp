/*
 * Checks buying upgrades for the car in the menu showroom, comparing the car's level, the player's
 * cash, the drawn row and the preferences file after each tap. The fixture looks up the catalogue
 * entry and the spawned car by the same selected index, so a price or maximum set through one
 * applies to the other. A purchase changes level, cash and disk at once, while the row is redrawn
 * some frames later; the tests therefore run frames before they read a row.
 */
#include <string>

#include "GarageTest.h"
#include "city/Managers/NAVO_MainMenuManager.h"
#include "engine/core/JsonParse.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDriver.h"
#include "game/Scripts/Garage/CarUpgradeItem.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_UpgradeManager.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

namespace {

// The menu showroom with the upgrade rows from their layout on a 1280x720 canvas.
class UpgradeRowsTest : public garage_test::GarageTest {
 protected:
  UpgradeRowsTest() {
    panel = Place("ui/UpgradeRows")->GetComponent<CarUpgradePanel>();
    Frames(2);
  }

  NAVO_PlayerVehicles::PlayerVehicle& Entry() { return Catalogue().playerVehicles.at(mm->selectedVehicleIndex); }
  VEKO_CarController& Car() { return *mm->spawnedVehicles.at(mm->selectedVehicleIndex); }
  VEKO_VehicleUpgrade_UpgradeManager& Upgrades() { return *Car().Customizer()->UpgradeManager(); }
  // The enum value is the index into the panel's list, so both must keep the same order; at()
  // throws if the layout has fewer rows.
  CarUpgradeItem& Row(CarUpgradeItem::UpgradeType t) { return *panel->carUpgradeItems.at(static_cast<size_t>(t)); }
  // Counts the objects whose own active flag is set, each bool adding 0 or 1.
  static int Shown(const std::vector<engine::Ref<engine::SceneObject>>& objs) {
    int n = 0;
    for (const auto& o : objs) n += o->activeSelf();
    return n;
  }
  // Reads the button's children by position: 0 and 1 are the decorations, 2 carries the text.
  // Reordering them in the layout breaks this helper and the next.
  static std::string Label(CarUpgradeItem& row) {
    return row.UpgradeBtn->sceneObject().child(2)->GetComponent<engine::Text>()->text;
  }
  // True only with both decorations active, so a false result shows that at least one is hidden,
  // not both.
  static bool Decorations(CarUpgradeItem& row) {
    return row.UpgradeBtn->sceneObject().child(0)->activeSelf() && row.UpgradeBtn->sceneObject().child(1)->activeSelf();
  }
  // Passes the difference, so the balance ends at m whatever it was: holding 5000, SetMoney(2999)
  // passes -2001.
  void SetMoney(int m) { NAVO::ChangeMoney(m - NAVO::GetMoney()); }
  bool ClickEngine() { return engine::UIDriver::Click(world, "Canvas/UpgradeRows/Rows/Engine/UpgradeBtn"); }
  // Opens a second store on the same file, so a level held only in the shared store's memory does
  // not count. Unreadable text and a missing field both give -1, which no real level equals.
  int StoredEngineLevel() {
    engine::Json j;
    std::string error;
    engine::KeyValueStore onDisk(std::filesystem::path(data.path()) / "prefs.json");
    const std::string text = onDisk.GetString(Car().Customizer()->saveFileName);
    if (!engine::TryParseJson(text, j, error)) return -1;
    return j.value("engineLevel", -1);
  }

  CarUpgradePanel* panel = nullptr;
};

using Type = CarUpgradeItem::UpgradeType;

TEST_F(UpgradeRowsTest, APaidLevelGoesOnTheShowroomCarAndIsStoredAtOnce) {
  Entry().MaxUpEngine = 4;
  Entry().UpEnginePrice = 3000;
  Upgrades().UpgradeEngine();
  Upgrades().UpgradeEngine();
  ASSERT_EQ(Upgrades().EngineLevel(), 2);
  panel->RefreshUpgradeItems(Entry());
  Frames(6);
  CarUpgradeItem& row = Row(Type::Engine);
  EXPECT_EQ(Shown(row.LvItems), 2);
  // LvItems shows the level reached, 2, and NullLvItems the maximum, 4, not the levels still to
  // buy.
  EXPECT_EQ(Shown(row.NullLvItems), 4);
  EXPECT_EQ(Label(row), "3000");

  // Not enough cash: nothing at all, not even the first-upgrade event.
  SetMoney(2999);
  // The tap lands although the purchase is refused: one coin short leaves the button clickable.
  ASSERT_TRUE(ClickEngine());
  Frames(6);
  EXPECT_EQ(Upgrades().EngineLevel(), 2);
  EXPECT_EQ(NAVO::GetMoney(), 2999);
  EXPECT_FALSE(engine::KeyValueStore::Shared().HasKey("Game_First_UpgradeVehicle"));

  SetMoney(5000);
  ASSERT_TRUE(ClickEngine());
  EXPECT_EQ(Upgrades().EngineLevel(), 3);
  EXPECT_EQ(NAVO::GetMoney(), 2000);
  EXPECT_EQ(StoredEngineLevel(), 3) << "the loadout is on disk with the tap";
  EXPECT_EQ(Shown(row.LvItems), 2) << "the row redraws a moment later";
  Frames(6);
  EXPECT_EQ(Shown(row.LvItems), 3);
  EXPECT_EQ(Shown(row.NullLvItems), 4);
  EXPECT_EQ(Label(row), "3000");
  EXPECT_TRUE(Decorations(row));
  EXPECT_EQ(attribution->Count("Game_First_UpgradeVehicle"), 2);
  // The other rows are untouched.
  EXPECT_EQ(Upgrades().SpeedLevel(), 0);
  EXPECT_EQ(Upgrades().HandlingLevel(), 0);

  // Later levels reach the disk with their tap as well.
  SetMoney(3000);
  // Cash equal to the price is enough: 3000 - 3000 leaves 0, and level 3 becomes 4, the maximum.
  ASSERT_TRUE(ClickEngine());
  EXPECT_EQ(NAVO::GetMoney(), 0);
  EXPECT_EQ(StoredEngineLevel(), 4);
}

TEST_F(UpgradeRowsTest, TheTopLevelShowsMaxAndAMaximumBeyondTheUpgradesChargesNothing) {
  struct Case {
    int max;
    int levelBefore;
    int levelAfter;
    int charged;
    bool maxShown;
  };
  // The upgrades stop at level 5, whatever the catalogue allows.
  const Case cases[] = {{4, 3, 4, 1000, true}, {6, 5, 5, 0, false}};
  // Both cases use the same car. The first raises it to 3, and the tap buys level 4 for 1000 and
  // shows "Max". The second starts at 4, is raised to 5, and the tap changes nothing; as 5 is
  // below the maximum of 6, the price and the enabled button stay.
  for (const Case& c : cases) {
    Entry().MaxUpEngine = c.max;
    Entry().UpEnginePrice = 1000;
    while (Upgrades().EngineLevel() < c.levelBefore) Upgrades().UpgradeEngine();
    SetMoney(5000);
    // The direct call does not depend on the button, which the first case leaves disabled with no
    // frame to redraw in before the second.
    Row(Type::Engine).OnClickUpgrade();
    Frames(6);
    EXPECT_EQ(Upgrades().EngineLevel(), c.levelAfter) << c.max;
    EXPECT_EQ(NAVO::GetMoney(), 5000 - c.charged) << c.max;
    CarUpgradeItem& row = Row(Type::Engine);
    EXPECT_EQ(Label(row) == "Max", c.maxShown) << c.max;
    EXPECT_EQ(Decorations(row), !c.maxShown) << c.max;
    EXPECT_EQ(row.UpgradeBtn->enabled(), !c.maxShown) << c.max;
  }
  EXPECT_TRUE(log.Contains("top level; nothing charged"));
}

TEST_F(UpgradeRowsTest, StarsFollowTheShownCarAndTheButtonsHideForCarsNotOwned) {
  Entry().StarCount = 3;
  Entry().MaxUpMaxNOS = 2;
  Entry().UpMaxNOSPrice = 750;
  panel->RefreshUpgradeItems(Entry());
  Frames(6);
  ASSERT_EQ(panel->CarStarsObj.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(panel->CarStarsObj[i]->activeSelf(), i < 3) << i;
  EXPECT_EQ(Shown(Row(Type::NOS).NullLvItems), 2);
  EXPECT_EQ(Label(Row(Type::NOS)), "750");

  panel->HideOrOpenUpgradeBtn(false);
  for (const auto& r : panel->carUpgradeItems) EXPECT_FALSE(r->UpgradeBtn->sceneObject().activeSelf());
  const int money = NAVO::GetMoney();
  // A hidden button cannot be hit, so the click itself reports failure and the cash stays as it
  // was.
  EXPECT_FALSE(ClickEngine());
  EXPECT_EQ(NAVO::GetMoney(), money);
  panel->HideOrOpenUpgradeBtn(true);
  for (const auto& r : panel->carUpgradeItems) EXPECT_TRUE(r->UpgradeBtn->sceneObject().activeSelf());
}

}  // namespace

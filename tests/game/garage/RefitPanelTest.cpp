/*
 * Checks the refit panel: which page, locks, buy buttons and prices it shows as tabs and items are
 * clicked. The fixture adds the panel and a stand-alone cars page to the showroom canvas. Tests
 * mark items as owned in the key-value store, reopen the panel so that it redraws, then click by
 * path and read the widgets. The car on show is read as well, since choosing an item previews it
 * and a car without spoilers locks a tab.
 */
#include <string>

#include "GarageTest.h"
#include "city/Managers/NAVO_MainMenuManager.h"
#include "city/UI/NAVO_UI_PurchaseItem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDriver.h"
#include "game/Scripts/Garage/CarRefitPanel.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_SpoilerManager.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

namespace {

constexpr const char* kRoot = "Canvas/CarRefitPanel/";

// The menu showroom with the refit panel from its layout on a 1280x720 canvas.
class RefitPanelTest : public garage_test::GarageTest {
 protected:
  RefitPanelTest() {
    cars = &canvasObj->CreateChild("CarsPage");
    cars->SetActive(false);
    panel = Place("ui/CarRefitPanel")->GetComponent<CarRefitPanel>();
    // The cars page is a plain object made by the fixture, so the test can watch the panel switch
    // it on and off.
    panel->CarsPanel.Reset(cars);
    Frames(2);
  }

  bool Click(const std::string& path) { return engine::UIDriver::Click(world, kRoot + path); }
  static bool On(const engine::Ref<engine::SceneObject>& o) { return o->activeSelf(); }
  static const engine::Sprite* TabSprite(const engine::Ref<engine::Button>& b) {
    return b->GetComponent<engine::Image>()->sprite.get();
  }
  // The text is empty for an owned item and a dollar amount otherwise. The widget must have a buy
  // button, which not every choice does.
  static std::string Price(VEKO_UI_ChoiceButton& w) {
    return w.buyButton->GetComponent<NAVO_UI_PurchaseItem>()->priceText->text;
  }
  VEKO_CarController& Car() { return *mm->spawnedVehicles.at(mm->selectedVehicleIndex); }
  // Writes the ownership key and nothing else. The panel does not hear of it, so Reopen has to
  // follow before the locks and prices can be checked.
  void Own(const std::string& key) { engine::KeyValueStore::Shared().SetInt(key, 1); }
  // The panel hidden and shown again, as the menu does when it opens the refit page.
  void Reopen() {
    panel->sceneObject().SetActive(false);
    panel->sceneObject().SetActive(true);
  }

  CarRefitPanel* panel = nullptr;
  engine::SceneObject* cars = nullptr;
};

TEST_F(RefitPanelTest, TabsShowTheirPageAndBuyButtonsAndTheCarsTabLeavesTheGroupsAsTheyWere) {
  struct Case {
    const char* tab;
    bool color, spoiler, wheel, carsPage;
    bool colorBuys, spoilerBuys, wheelBuys;
    bool panelShown;
  };
  const Case cases[] = {
      {"Tabs/SpoilerTab", false, true, false, false, false, true, false, true},
      {"Tabs/WheelTab", false, false, true, false, false, false, true, true},
      {"Tabs/ColorTab", true, false, false, false, true, false, false, true},
      {"Tabs/WheelTab", false, false, true, false, false, false, true, true},
      {"Tabs/CarsTab", false, false, false, true, false, false, true, false},
  };
  // The rows above run in order on one panel and build on each other. The cars tab comes last
  // because it hides the panel, and it keeps the wheel buy buttons on from the row before,
  // although all three item pages go off.
  const engine::Ref<engine::Button>* buttons[] = {&panel->colorBtn, &panel->spoilerBtn, &panel->wheelBtn,
                                                  &panel->carsBtn};
  for (const Case& c : cases) {
    ASSERT_TRUE(Click(c.tab)) << c.tab;
    EXPECT_EQ(On(panel->ColorPanel), c.color) << c.tab;
    EXPECT_EQ(On(panel->SpoilerPanel), c.spoiler) << c.tab;
    EXPECT_EQ(On(panel->WheelPanel), c.wheel) << c.tab;
    EXPECT_EQ(cars->activeSelf(), c.carsPage) << c.tab;
    EXPECT_EQ(On(panel->ColorsBuyBtns), c.colorBuys) << c.tab;
    EXPECT_EQ(On(panel->SpoilerBuyBtns), c.spoilerBuys) << c.tab;
    EXPECT_EQ(On(panel->WheellBuyBtns), c.wheelBuys) << c.tab;
    EXPECT_EQ(panel->sceneObject().activeSelf(), c.panelShown) << c.tab;
    // Drops the five characters of "Tabs/", so "Tabs/WheelTab" becomes "WheelTab", the object name
    // compared below.
    const std::string name = std::string(c.tab).substr(5);
    for (const auto* b : buttons) {
      const bool current = (*b)->name() == name;
      // All four tabs share one pair of sprites: entry 1 marks the current tab and entry 0 the
      // others.
      EXPECT_EQ(TabSprite(*b), current ? panel->ColorBtnSprites[1].get() : panel->ColorBtnSprites[0].get())
          << c.tab << " " << (*b)->name();
    }
  }
  // A car button of the refit list brings the page back with the colour tab.
  panel->OnClickSetColorBtn();
  EXPECT_TRUE(panel->sceneObject().activeSelf());
  EXPECT_TRUE(On(panel->ColorsBuyBtns));
}

TEST_F(RefitPanelTest, LocksShowWhatIsNotOwnedAndChoosingShowsTheRightBuyButton) {
  Own("Refit_Paint_Red");
  Own("Refit_Wheel_Sport");
  Own("Refit_Spoiler_Lip");
  Reopen();
  auto color = [&](size_t i) -> VEKO_UI_Color& { return *panel->SetColorObjs.at(i); };
  auto spoiler = [&](size_t i) -> VEKO_UI_Spoiler& { return *panel->SetSpolierObjs.at(i); };
  auto wheel = [&](size_t i) -> VEKO_UI_Wheel& { return *panel->SetWheelsObjs.at(i); };
  // Ties the indices used below to the layout. If its order changes, the test stops here and does
  // not go on to check the wrong items.
  ASSERT_EQ(color(0).name(), "ColorRed");
  ASSERT_EQ(spoiler(0).index, -1);
  ASSERT_EQ(wheel(2).name(), "WheelSport");

  // After a redraw: no buy button or selection anywhere, locks on what is not owned.
  const std::pair<VEKO_UI_ChoiceButton*, bool> locked[] = {
      {&color(0), false},  {&color(1), true},  {&spoiler(0), false}, {&spoiler(1), false},
      {&spoiler(2), true}, {&wheel(0), false}, {&wheel(1), true},    {&wheel(2), false}};
  for (auto [w, lock] : locked) {
    EXPECT_EQ(On(w->lockObj), lock) << w->name();
    EXPECT_FALSE(On(w->selectObj)) << w->name();
    // The buy button is optional on a choice, so it is tested before being read.
    if (w->buyButton) {
      EXPECT_FALSE(On(w->buyButton)) << w->name();
    }
  }
  EXPECT_EQ(Price(color(0)), "");
  EXPECT_EQ(Price(color(1)), "$500");

  // A colour not owned: its buy button only, and the car wears it as a preview.
  ASSERT_TRUE(Click("ColorPanel/ColorBlue"));
  VEKO_UI_Color& blue = color(3);
  EXPECT_TRUE(On(blue.buyButton));
  EXPECT_FALSE(On(color(0).buyButton));
  EXPECT_EQ(Price(blue), "$800");
  auto* body = Car().sceneObject().Find("Body")->GetComponent<engine::MeshRenderer>();
  // The preview is read from the first material of the car's body, so this shows that the colour
  // reached the car itself and not just the panel.
  EXPECT_EQ(body->materials()[0]->GetColor("_Color"), blue.m_Color);
  EXPECT_TRUE(On(color(1).lockObj)) << "choosing leaves the locks alone";

  // Spoilers: the no-spoiler choice never offers a sale; an owned one neither; one not owned does.
  ASSERT_TRUE(Click("Tabs/SpoilerTab"));
  // The number is the index of the one spoiler whose buy button should show, or -1 for none. The
  // wing at index 2 is the only one of the three that is not owned and can be bought.
  const std::pair<const char*, int> spoilerCases[] = {{"SpoilerPanel/SpoilerNone", -1},
                                                      {"SpoilerPanel/SpoilerLip", -1},
                                                      {"SpoilerPanel/SpoilerWing", 2}};
  for (auto [path, buyShown] : spoilerCases) {
    ASSERT_TRUE(Click(path)) << path;
    // Starts at 1 because entry 0 is the no-spoiler choice, which is checked for its lock alone.
    for (size_t i = 1; i < panel->SetSpolierObjs.size(); ++i)
      EXPECT_EQ(On(spoiler(i).buyButton), static_cast<int>(i) == buyShown) << path << " " << i;
    EXPECT_FALSE(On(spoiler(0).lockObj));
  }

  // An owned wheel still shows its buy button, with its lock hidden.
  ASSERT_TRUE(Click("Tabs/WheelTab"));
  ASSERT_TRUE(Click("WheelPanel/WheelSport"));
  // Wheels differ from spoilers here: an owned spoiler hides its buy button, while an owned wheel
  // shows it with an empty price.
  EXPECT_TRUE(On(wheel(2).buyButton));
  EXPECT_FALSE(On(wheel(2).lockObj));
  EXPECT_FALSE(On(wheel(1).buyButton));
  EXPECT_TRUE(On(wheel(1).lockObj));
  EXPECT_EQ(Price(wheel(2)), "");
}

TEST_F(RefitPanelTest, ACarWithoutSpoilersLocksTheSpoilerTabAndFallsBackToColours) {
  Reopen();
  EXPECT_TRUE(panel->spoilerBtn->interactable());
  // The spoiler page is opened first so that the fall back to colours is a visible change.
  ASSERT_TRUE(Click("Tabs/SpoilerTab"));

  VEKO_Customizer* customizer = Car().Customizer();
  // Destroyed at once, so the customizer already reports no spoiler manager on the next line and
  // the rule below sees a car without one.
  world.DestroyImmediate(customizer->SpoilerManager());
  ASSERT_EQ(customizer->SpoilerManager(), nullptr);
  panel->ApplySpoilerRule(true);  // what a refit car button does after choosing the car
  EXPECT_FALSE(panel->spoilerBtn->interactable());
  EXPECT_TRUE(On(panel->ColorPanel));
  EXPECT_FALSE(On(panel->SpoilerPanel));
  EXPECT_EQ(TabSprite(panel->colorBtn), panel->ColorBtnSprites[1].get());
  // Opening the panel applies the rule too, so the tab stays locked without another call.
  Reopen();
  EXPECT_FALSE(panel->spoilerBtn->interactable());

  // No car in the scene: the tab keeps what it had, and choosing an item index not in the list is refused.
  VEKO_SceneManager::Instance()->activePlayerVehicle.Reset();
  // The tab was locked by the steps above. Setting it by hand to the opposite shows that reopening
  // without a car leaves it alone and does not lock it again.
  panel->spoilerBtn->SetInteractable(true);
  Reopen();
  EXPECT_TRUE(panel->spoilerBtn->interactable());
  // 99 lies past the end of the list and -1 before its start; both are turned away with a log line
  // naming the index.
  panel->OnClickSetColor(99);
  panel->OnClickSetWheel(-1);
  EXPECT_TRUE(log.Contains("Refit panel: no colour choice at 99"));
  EXPECT_TRUE(log.Contains("Refit panel: no wheel choice at -1"));
}

}  // namespace

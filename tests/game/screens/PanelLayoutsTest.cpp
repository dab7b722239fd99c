// The menu's cart, options, settings and profile layouts: each loads cleanly into a 1280x720 canvas, works
// by clicks through the event system, and is drawn (set CITYDRIVE_SHOTS to a folder to keep the pictures).
#include <cstdlib>

#include "city/CityTest.h"
#include "city/Managers/NAVO_MainMenuManager.h"
#include "city/UI/NAVO_UI_CartItem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIDriver.h"
#include "game/Scripts/ChangeNamePanel.h"
#include "game/Scripts/PlayerInfoPanel.h"

namespace {

// Puts one layout at a time on a canvas built by hand, with an event system that only the tests
// feed. Tests place a panel, run a frame so that it can start, check the log, then click by path
// and read the scene objects or the shared store.
class PanelLayouts : public city_test::CityTest {
 protected:
  PanelLayouts() {
    // The screen matches the canvas reference size, and scaling follows the height alone, so the
    // factor is 720 / 720 = 1 and one layout unit is one pixel.
    engine::Screen::SetSize(1280, 720);
    canvasObj = &world.CreateObject("Canvas");
    auto& canvas = canvasObj->AddComponent<engine::Canvas>();
    canvas.uiScaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1280, 720};
    canvas.matchWidthOrHeight = 1;
    // With device input off, a real mouse or key on the machine cannot disturb the clicks sent by
    // the driver.
    world.CreateObject("EventSystem").AddComponent<engine::EventSystem>().readInput = false;
  }
  // The quality level is global and outlives the world, so a level set by a click would otherwise
  // carry over into the next test.
  ~PanelLayouts() override { engine::QualitySettings::ResetToDefaults(); }

  // Renames the instance to the layout's name, because Click and the tests find it under "Canvas/"
  // by that name.
  engine::SceneObject& Place(const std::string& name) {
    auto tmpl = engine::Assets::Template("ui/" + name);
    EXPECT_TRUE(tmpl) << name;
    engine::SceneObject* o = world.Instantiate(*tmpl, canvasObj);
    EXPECT_NE(o, nullptr);
    o->SetName(name);
    return *o;
  }
  bool Click(const std::string& path) { return engine::UIDriver::Click(world, "Canvas/" + path); }
  // Looks only at lines logged so far, so it belongs after the frame in which the panel starts.
  // Each line at Warning or above is a failure of its own.
  void NoWarnings() {
    for (const auto& l : log.lines()) EXPECT_LT(l.level, engine::LogLevel::Warning) << l.text;
  }
  // Returns quietly when no folder is set or no GL context can be made, so the tests pass on
  // machines without graphics. The extra step of 0.02 s happens only when a picture is drawn, so
  // no check should count on it.
  void Shot(const std::string& name) {
    const char* dir = std::getenv("CITYDRIVE_SHOTS");
    if (!dir) return;
    engine::GLRenderer::Options o;
    o.offscreen = true;
    auto gl = engine::GLRenderer::Create(o);
    if (!gl) return;
    world.Step(0.02f);
    gl->Render(world);
    EXPECT_TRUE(gl->SaveScreenshotPNG(std::string(dir) + "/" + name + ".png"));
  }

  engine::SceneObject* canvasObj = nullptr;
};

}  // namespace

TEST_F(PanelLayouts, CartListsRowsWithTheirPrices) {
  engine::SceneObject& panel = Place("CartPanel");
  Frames(1);
  NoWarnings();
  engine::SceneObject* items = panel.Find("Items");
  ASSERT_NE(items, nullptr);
  auto* row = items->Find("CartRow");
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(row->activeSelf()) << "the row template stays hidden";
  NAVO_UI_CartItem* tmplRow = row->GetComponent<NAVO_UI_CartItem>();
  ASSERT_NE(tmplRow, nullptr);
  // What the menu hub does for each cart entry.
  for (const NAVO_CartItem& e : {NAVO_CartItem(NAVO_CartItem::CartItemType::Paint, "PaintRed", "Red paint", 700),
                                 NAVO_CartItem(NAVO_CartItem::CartItemType::Wheel, "Wheel2", "Sport wheels", 1500)}) {
    engine::SceneObject* copy = world.Instantiate(*row, items);
    // The copy is filled while still hidden, as the template is inactive, and is shown only
    // afterwards.
    copy->GetComponent<NAVO_UI_CartItem>()->SetItem(e);
    copy->SetActive(true);
  }
  Frames(1);
  // Child 0 is the hidden template and child 1 the paint row, so the wheels priced 1500 are child
  // 2.
  EXPECT_EQ(items->children()[2]->GetComponent<NAVO_UI_CartItem>()->priceText->text, "$ 1500");
  // Only asks that the button has a place on the screen; nothing is bought.
  EXPECT_TRUE(engine::UIDriver::ScreenCentre(*panel.Find("PurchaseButton")));
  Shot("CartPanel");
}

TEST_F(PanelLayouts, OptionsButtonsSetTheQualityAndTheTabsSwitch) {
  engine::SceneObject& panel = Place("OptionsPanel");
  Frames(1);
  NoWarnings();
  ASSERT_TRUE(Click("OptionsPanel/Settings/HighQuality"));
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  EXPECT_EQ(engine::QualitySettings::current().name, "High");
  ASSERT_TRUE(Click("OptionsPanel/Settings/LowQuality"));
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
  // Taken before the tab click, while the Settings page is still the visible one.
  Shot("OptionsPanel");
  ASSERT_TRUE(Click("OptionsPanel/ControlsTab"));
  EXPECT_FALSE(panel.Find("Settings")->activeSelf());
  EXPECT_TRUE(panel.Find("Controls")->activeSelf());
  Shot("OptionsPanelControls");
}

TEST_F(PanelLayouts, SettingsArrowsStepTheControlLayout) {
  Place("SettingsPanel");
  Frames(1);
  NoWarnings();
  // From an empty store the layout counts as 0, so two steps right give 2 and one step left gives
  // 1.
  ASSERT_TRUE(Click("SettingsPanel/ControlRight"));
  ASSERT_TRUE(Click("SettingsPanel/ControlRight"));
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("ControlUI"), 2);
  ASSERT_TRUE(Click("SettingsPanel/ControlLeft"));
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("ControlUI"), 1);
  Shot("SettingsPanel");
}

TEST_F(PanelLayouts, ProfileTakesATypedNameAndTheAvatar) {
  // Stored before the panel is placed, so the card has a name to show when it starts.
  engine::KeyValueStore::Shared().SetString("NickName", "Sam");
  engine::SceneObject& panel = Place("ProfilePanel");
  Frames(1);
  NoWarnings();
  EXPECT_EQ(panel.Find("Card/NickName")->GetComponent<engine::Text>()->text, "Sam");
  ASSERT_TRUE(Click("ProfilePanel/WomanButton"));
  Shot("ProfilePanel");
  panel.Find("NameField")->GetComponent<engine::InputField>()->SetText("Alexandra Smith");
  ASSERT_TRUE(Click("ProfilePanel/DoneButton"));
  EXPECT_FALSE(panel.activeSelf());
  // The typed name has 15 characters and the first 10 are kept. The tenth is the space, which is
  // not trimmed.
  EXPECT_EQ(engine::KeyValueStore::Shared().GetString("NickName"), "Alexandra ");
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("Six"), 1);
  // Done has hidden the panel; the card's picture is checked after it is shown again, when it must
  // match the stored avatar 1.
  panel.SetActive(true);
  EXPECT_EQ(panel.Find("Card/Avatar")->GetComponent<engine::Image>()->sprite->name(), "ui/AvatarWoman");
}

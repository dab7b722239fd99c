// The unattended player in the menu: it presses an active Play button through the event system, and a
// menu without one (or with a greyed-out one) ends the run with a line saying so instead of being bypassed.
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTestSupport.h"
#include "game/Scripts/Autoplay/Autoplay.h"

class AutoplayMenuTest : public ui_test::UiTest {};

TEST_F(AutoplayMenuTest, PlayIsPressedWhenTheMenuShowsItAndTheRunFailsOtherwise) {
  struct Case {
    const char* name;
    const char* button;  // nullptr: no button at all
    bool interactable;
    bool pressed;
  };
  const Case cases[] = {
      {"an active Play button", Autoplay::kPlayButton, true, true},
      {"a greyed-out Play button", Autoplay::kPlayButton, false, false},
      {"only another button", "Options", true, false},
      {"no button", nullptr, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    world.LoadSceneFromJson(engine::Json::parse(R"({"objects": []})"), "MainMenu", 1);
    Frames(1);
    engine::Screen::SetSize(800, 600);
    engine::SceneObject& canvasRoot = world.CreateObject("Canvas");
    canvasRoot.AddComponent<engine::Canvas>();
    world.CreateObject("EventSystem").AddComponent<engine::EventSystem>().readInput = false;
    int clicks = 0;
    if (c.button) {
      auto& b = Box(canvasRoot, c.button, {300, 200}, {200, 80}).AddComponent<engine::Button>();
      b.onClick.AddListener([&clicks] { ++clicks; });
      b.SetInteractable(c.interactable);
    }
    Autoplay& driver = Autoplay::Begin(world);
    Seconds(driver.menuWait + 2);
    EXPECT_EQ(clicks, c.pressed ? 1 : 0);
    if (c.pressed) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Autoplay: pressing Play in \"MainMenu\""));
      // Nothing loads the city here, so the pressed button is followed by the line that says so.
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Play was pressed in \"MainMenu\" but the city did not load"));
    } else {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                               "Autoplay: \"MainMenu\" shows no active Play button named \"StartGame\""));
    }
    EXPECT_TRUE(driver.finished());
    EXPECT_TRUE(driver.failed());
    EXPECT_EQ(driver.summary().scenes, (std::vector<std::string>{"MainMenu"}));
    world.Destroy(&driver.sceneObject());
  }
}

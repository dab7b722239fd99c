/*
 * Checks the services behind the screens: toast messages, key shortcuts with click sounds, drag
 * input for the camera, and the options panel. Much of their state is shared by the whole process
 * (time scale, fed keys, drag input, quality level, stored volumes), so the tests put back or tear
 * down what would disturb the next case. Components are mostly wired on an inactive object and
 * then activated, since that is when they read their settings and hook up to their button. The
 * options test also compares the save file before and after opening the panel, because showing
 * values must not write them.
 */
#include "ShopTest.h"
#include "city/Base/NAVO_Events.h"
#include "city/Settings/NAVO_QualityLevels.h"
#include "city/UI/NAVO_UI_Drag.h"
#include "city/UI/NAVO_UI_KeyInvoker.h"
#include "city/UI/NAVO_UI_Options.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/QualitySettings.h"
#include "engine/storage/FileUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Slider.h"

namespace {

class ScreenServices : public shop_test::ShopTest {
 protected:
  // The quality level and its names are global, so a level chosen in one test would otherwise
  // carry over to the next.
  ~ScreenServices() override { engine::QualitySettings::ResetToDefaults(); }
  NAVO_UI_Informer& Informer() {
    auto& i = world.CreateObject("Informer").AddComponent<NAVO_UI_Informer>();
    // The toast is a separate object, so hiding it leaves the informer itself active and able to
    // time and show the next message.
    engine::SceneObject& content = world.CreateObject("Toast");
    i.content.Reset(&content);
    i.infoText.Reset(&content.AddComponent<engine::Text>());
    content.SetActive(false);
    return i;
  }
};

}  // namespace

TEST_F(ScreenServices, ASecondMessageReplacesTheFirstAndRestartsItsFiveSeconds) {
  NAVO_UI_Informer& i = Informer();
  i.Info("A");
  Frames(1);
  EXPECT_TRUE(i.content->activeSelf());
  EXPECT_EQ(i.infoText->text, "A");
  Seconds(3);
  i.Info("B");
  EXPECT_EQ(i.infoText->text, "B");
  Seconds(4.9f);  // 7.9 s after the first message
  EXPECT_TRUE(i.content->activeSelf());
  // Now 5.1 s after the second message. Had the timer not restarted, the toast would have gone 2 s
  // after it.
  Seconds(0.2f);
  EXPECT_FALSE(i.content->activeSelf());
  EXPECT_EQ(i.text, "");

  // Game time: paused, the toast stays up.
  engine::Time::SetTimeScale(0);
  i.Info("Paused");
  Seconds(10);
  EXPECT_TRUE(i.content->activeSelf());
  engine::Time::SetTimeScale(1);
  // The ten paused seconds counted for nothing, so the full five still have to pass once time runs
  // again.
  Seconds(5.1f);
  EXPECT_FALSE(i.content->activeSelf());
}

TEST_F(ScreenServices, KeyShortcutsPressOnlyAButtonAPlayerCouldPress) {
  struct Case {
    const char* what;
    engine::KeyCode key, alternative;
    bool interactable;
    int clicks;
  };
  using K = engine::KeyCode;
  // Escape is the one key pressed, so the case with Return as its main key proves that the
  // alternative works alone. The two fields are tested separately, which is why the same key in
  // both gives two clicks for one press.
  for (const Case& c : {Case{"no keys", K::None, K::None, true, 0}, Case{"one key", K::Escape, K::None, true, 1},
                        Case{"the alternative", K::Return, K::Escape, true, 1},
                        Case{"the same key twice", K::Escape, K::Escape, true, 2},
                        Case{"a greyed-out button", K::Escape, K::None, false, 0}}) {
    SCOPED_TRACE(c.what);
    engine::SceneObject& o = world.CreateObject(c.what);
    o.SetActive(false);
    auto& button = o.AddComponent<engine::Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    auto& invoker = o.AddComponent<NAVO_UI_KeyInvoker>();
    invoker.invokerKey = c.key;
    invoker.invokerKeyAlternative = c.alternative;
    button.SetInteractable(c.interactable);
    o.SetActive(true);
    // A frame with no key down comes first, so that the press below arrives as a fresh one.
    InputFrames(1);
    engine::Input::FeedKey(K::Escape, true);
    InputFrames(1);
    engine::Input::FeedKey(K::Escape, false);
    InputFrames(1);
    EXPECT_EQ(clicks, c.clicks);
    // Must go before the next pass: a button left alive would answer the next Escape too, and its
    // listener refers to a clicks variable that ends with this pass.
    world.DestroyImmediate(&o);
  }
}

TEST_F(ScreenServices, AClickPlaysTheClipOnTheRootEvenWhilePaused) {
  engine::SceneObject& root = world.CreateObject("Menu");
  engine::SceneObject& o = root.CreateChild("Play");
  o.SetActive(false);
  auto& button = o.AddComponent<engine::Button>();
  auto& invoker = o.AddComponent<NAVO_UI_KeyInvoker>();
  // 2205 samples at 22050 per second make a mono clip of 0.1 s.
  invoker.buttonSFX = engine::AudioClip::Create("click", 1, 22050, std::vector<float>(2205, 0.1f));
  o.SetActive(true);
  button.Press();
  // Searched from the root because the sound is not placed on the button that was pressed.
  engine::AudioSource* s = root.GetComponentInChildren<engine::AudioSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->sceneObject().name(), "click");
  // The click sounds while the listener is paused but still follows its volume, so turning the
  // sound down affects it as well.
  EXPECT_TRUE(s->ignoreListenerPause);
  EXPECT_FALSE(s->ignoreListenerVolume);
  EXPECT_FLOAT_EQ(s->volume, 0.35f);
  EXPECT_TRUE(s->isPlaying());

  // Once the invoker is gone its listener is too.
  world.DestroyImmediate(&invoker);
  // A listener left behind would call into the destroyed component on the next press.
  EXPECT_EQ(button.onClick.listenerCount(), 0);
}

TEST_F(ScreenServices, DragTurnsPixelsIntoTheSharedCameraInput) {
  engine::SceneObject& area = Widget("DragArea", {0, 0}, {1280, 720});
  auto& drag = area.AddComponent<NAVO_UI_Drag>();
  engine::PointerEventData e;
  e.delta = {30, 5};
  drag.OnDrag(e);
  e.delta = {20, 15};
  drag.OnDrag(e);
  // The two drags add up before scaling: 30 + 20 = 50 pixels give 1.0, or 0.02 per pixel.
  // Vertically 5 + 15 = 20 pixels give -0.4, with the sign turned round.
  EXPECT_NEAR(NAVO_UI_Drag::dragInput.x, 1.0f, 1e-5f);
  EXPECT_NEAR(NAVO_UI_Drag::dragInput.y, -0.4f, 1e-5f);
  area.SetActive(false);
  // The input is static and outlives the area, so without this reset an interrupted drag would
  // leave its last value behind.
  EXPECT_EQ(NAVO_UI_Drag::dragInput, engine::Vector2{});
}

TEST_F(ScreenServices, OptionsPanelShowsTheStoredVolumesWithoutSavingAndMarksTheQualityLevel) {
  ASSERT_NE(NAVO_QualityLevels::Instance(), nullptr);
  NAVO::SetAudioVolume(0.3f);
  NAVO::SetMusicVolume(0.65f);
  std::string before;
  ASSERT_TRUE(engine::FileUtil::ReadText(SavePath(), before));
  // The time is kept along with the content, since saving identical values would leave the text
  // equal but move the time.
  const auto savedAt = std::filesystem::last_write_time(SavePath());

  engine::SceneObject& panel = world.CreateObject("Options");
  panel.SetActive(false);
  auto& options = panel.AddComponent<NAVO_UI_Options>();
  engine::Button* buttons[4];
  for (int i = 0; i < 4; ++i) {
    auto& b = panel.CreateChild("Quality" + std::to_string(i)).AddComponent<engine::Button>();
    b.sceneObject().AddComponent<engine::Image>();
    b.targetGraphic.Reset(b.sceneObject().GetComponent<engine::Image>());
    // The marked button and the others are told apart by these two tints, so they have to differ.
    b.colors.normalColor = {1, 1, 1, 1};
    b.colors.disabledColor = {0.2f, 0.2f, 0.2f, 1};
    buttons[i] = &b;
  }
  options.lowQualityButton.Reset(buttons[0]);
  options.medQualityButton.Reset(buttons[1]);
  options.highQualityButton.Reset(buttons[2]);
  options.ultraQualityButton.Reset(buttons[3]);
  options.audioSlider.Reset(&panel.CreateChild("Sound").AddComponent<engine::Slider>());
  options.musicSlider.Reset(&panel.CreateChild("Music").AddComponent<engine::Slider>());
  options.settings.Reset(&panel.CreateChild("Settings"));
  options.controls.Reset(&panel.CreateChild("Controls"));
  options.controlsButton.Reset(&panel.CreateChild("ControlsTab"));
  panel.SetActive(true);

  EXPECT_EQ(engine::QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High", "Ultra"}));
  EXPECT_FLOAT_EQ(options.audioSlider->value(), 0.3f);
  EXPECT_FLOAT_EQ(options.musicSlider->value(), 0.65f);
  EXPECT_TRUE(options.controlsButton->activeSelf()) << "the desktop is not a mobile platform";
  EXPECT_TRUE(options.settings->activeSelf());
  EXPECT_FALSE(options.controls->activeSelf());
  std::string after;
  ASSERT_TRUE(engine::FileUtil::ReadText(SavePath(), after));
  EXPECT_EQ(after, before);
  EXPECT_EQ(std::filesystem::last_write_time(SavePath()), savedAt);

  // One letter per button from low to ultra: N for the normal tint, d for anything else. Level 2
  // therefore reads "ddNd".
  auto tints = [&] {
    std::string s;
    for (engine::Button* b : buttons) s += b->targetGraphic->color == b->colors.normalColor ? 'N' : 'd';
    return s;
  };
  options.SetQualityLevel(2);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  EXPECT_TRUE(log.Contains("Quality has been changed."));
  EXPECT_EQ(tints(), "ddNd");

  // Set from elsewhere while the panel is closed: its buttons catch up when it opens again.
  panel.SetActive(false);
  options.SetQualityLevel(0);
  // The level has changed, but a closed panel does not repaint its buttons.
  EXPECT_EQ(tints(), "ddNd");
  panel.SetActive(true);
  EXPECT_EQ(tints(), "Nddd");
  EXPECT_TRUE(options.settings->activeSelf());

  // A level the table lacks changes nothing.
  options.SetQualityLevel(6);
  // The table has levels 0 to 3, so 6 is refused and both the level and the tints stay at 0.
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
  EXPECT_EQ(tints(), "Nddd");

  // Moves the slider without telling its listeners, so the volume stored below can come from the
  // direct call alone.
  options.audioSlider->SetValueWithoutNotify(0.8f);
  options.SetAudioVolume(options.audioSlider.get());
  EXPECT_FLOAT_EQ(NAVO::GetAudioVolume(), 0.8f);
  EXPECT_TRUE(log.Contains("Audio has been changed."));
}

/*
 * Steps a test world through the small interface animations (pops, fades, hover sweeps and tints)
 * and measures scale, opacity, position and colour at chosen moments. Several tests build their
 * object inactive, add and wire its components, and then activate it, so that the enabling code
 * meets a complete object. Setting the time scale to 0 separates what runs on real time from what
 * waits for game time. Hover is simulated by calling the pointer handlers directly with the
 * fixture's event.
 */
#include <gtest/gtest.h>

#include "city/UI/Animations/NAVO_UI_CanvasGroupFader.h"
#include "city/UI/Animations/NAVO_UI_LayoutGroupElementPopper.h"
#include "city/UI/Animations/NAVO_UI_PanelEnablerOnTextChange.h"
#include "city/UI/Animations/NAVO_UI_SliderHighlighter.h"
#include "city/UI/Animations/NAVO_UI_TextHighlighter.h"
#include "city/UI/Animations/NAVO_UI_TextPopperOnTextChange.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEventData.h"
#include "support/Harness.h"

namespace {

class Animations : public testing_support::WorldTest {
 protected:
  // The time scale is global. Restoring it here works even when a failed assertion leaves a paused
  // test early, so later tests do not start frozen.
  ~Animations() override { engine::Time::SetTimeScale(1); }
  engine::PointerEventData pointer;
};

}  // namespace

TEST_F(Animations, TextPopsOnceWhenItsContentChangesAndEasesBack) {
  engine::SceneObject& o = world.CreateObject("Score");
  auto& text = o.AddComponent<engine::Text>();
  text.text = "100";
  o.AddComponent<NAVO_UI_TextPopperOnTextChange>();
  Seconds(2);  // the first look counts as a change; let it settle
  ASSERT_NEAR(o.transform().localScale().x, 1, 1e-3f);

  text.text = "250";
  Frames(1);
  // The peak of 1.2 is not seen from outside: the same frame already eases a tenth of the way
  // back, 1.2 - 0.02 = 1.18.
  EXPECT_NEAR(o.transform().localScale().x, 1.18f, 0.005f) << "grown by a fifth at once, then one easing step";
  Seconds(0.2f);
  const float mid = o.transform().localScale().x;
  text.text = "300";  // within the pop: no second pop
  Frames(1);
  // A second pop would throw the scale back up above mid, so a smaller value shows that the first
  // one simply went on easing.
  EXPECT_LT(o.transform().localScale().x, mid);
  Seconds(1);
  EXPECT_NEAR(o.transform().localScale().x, 1, 1e-3f);
}

TEST_F(Animations, ListElementsPopInTurnAndAnElementRemovedSinceIsSkipped) {
  engine::SceneObject& list = world.CreateObject("List");
  list.SetActive(false);
  for (int i = 0; i < 4; ++i) list.CreateChild("Item" + std::to_string(i));
  auto& popper = list.AddComponent<NAVO_UI_LayoutGroupElementPopper>();
  list.SetActive(true);
  // Four children and the list's own transform, which comes first and so pops first.
  ASSERT_EQ(popper.elements.size(), 5u);
  EXPECT_EQ(popper.elements[0].get(), &list.transform());

  // Step in 0.01 s frames: element i grows (to 1.1) in the frame that passes i × 0.04 s.
  std::vector<float> grewAt(5, -1);
  // 25 frames make 0.25 s, enough for the last element, due at about 0.17 s. One that never grows
  // keeps -1 and fails below.
  for (int f = 1; f <= 25; ++f) {
    Frames(1, 0.01f);
    for (size_t i = 0; i < 5; ++i)
      if (grewAt[i] < 0 && popper.elements[i]->localScale().x > 1.01f) grewAt[i] = f * 0.01f;
  }
  // Element 3, for example, is due at 3 × 0.04 + 0.01 = 0.13 s. The tolerance allows one frame
  // either way for rounding in the summed times.
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(grewAt[i], 0.04f * static_cast<float>(i) + 0.01f, 0.011f) << i;

  Seconds(2);
  // The popper keeps its list from the first run, so the entry of the destroyed child turns empty
  // and the next run has to step over it.
  world.DestroyImmediate(list.children()[1].get());
  list.SetActive(false);
  list.SetActive(true);
  Seconds(2);
  for (size_t i = 0; i < 5; ++i)
    if (popper.elements[i]) {
      EXPECT_NEAR(popper.elements[i]->localScale().x, 1, 1e-3f);
    }
}

TEST_F(Animations, PanelShowsWhileItsLabelsChangeAndFadesOutAfter) {
  engine::SceneObject& o = world.CreateObject("Readout");
  auto& group = o.AddComponent<engine::CanvasGroup>();
  engine::SceneObject& a = o.CreateChild("A");
  auto& ta = a.AddComponent<engine::Text>();
  auto& tb = o.CreateChild("B").AddComponent<engine::Text>();
  auto& enabler = o.AddComponent<NAVO_UI_PanelEnablerOnTextChange>();
  enabler.targetPanel.Reset(&group);
  Frames(1);
  ASSERT_EQ(enabler.text.size(), 2u);
  EXPECT_TRUE(enabler.interacting) << "the first look pops the panel";
  Seconds(3);
  EXPECT_LT(group.alpha, 0.01f) << "unchanged labels fade the panel out";

  world.DestroyImmediate(&a);  // a label gone from the list must not stop the others
  // B was created after A, so a scan that stopped at the missing label would not reach this
  // change.
  tb.text = "42";
  Seconds(0.3f);
  EXPECT_GT(group.alpha, 0.5f);
  EXPECT_NEAR(o.transform().localScale().x, 1, 0.1f);
  Seconds(3);
  EXPECT_LT(group.alpha, 0.01f);
  (void)ta;
}

TEST_F(Animations, FaderReachesFullOpacityWhilePausedAndPopsWaitForGameTime) {
  engine::Time::SetTimeScale(0);
  engine::SceneObject& panel = world.CreateObject("Panel");
  panel.SetActive(false);
  auto& group = panel.AddComponent<engine::CanvasGroup>();
  panel.AddComponent<NAVO_UI_CanvasGroupFader>();
  auto& label = panel.CreateChild("Label").AddComponent<engine::Text>();
  label.sceneObject().AddComponent<NAVO_UI_TextPopperOnTextChange>();
  panel.SetActive(true);
  EXPECT_EQ(group.alpha, 0);
  // Game time stands still here, so a fade that used it would remain at 0.
  Seconds(1.1f);
  EXPECT_FLOAT_EQ(group.alpha, 1);
  label.text = "x";
  Seconds(3);
  EXPECT_NEAR(label.transform().localScale().x, 1, 1e-3f) << "eased back on real time";
  panel.SetActive(false);
  // Closing clears the opacity, so the next opening fades in from nothing.
  EXPECT_EQ(group.alpha, 0);
}

TEST_F(Animations, OneSweepPerHoverAndItFinishesWhilePaused) {
  engine::SceneObject& button = world.CreateObject("Button");
  button.SetActive(false);
  engine::SceneObject& band = button.CreateChild("Band");
  band.transform().SetLocalPosition({10, 0, 0});
  auto& image = band.AddComponent<engine::Image>();
  auto& h = button.AddComponent<NAVO_UI_SliderHighlighter>();
  h.slider.Reset(&image);
  button.SetActive(true);
  EXPECT_FALSE(band.activeSelf());

  engine::Time::SetTimeScale(0);
  h.OnPointerEnter(pointer);
  Frames(1);
  EXPECT_TRUE(band.activeSelf());
  EXPECT_TRUE(h.animating);
  Seconds(1.1f);
  // Still paused: a sweep on game time would be stuck with its band showing.
  EXPECT_FALSE(band.activeSelf()) << "the sweep runs on real time";
  EXPECT_FALSE(h.animating);
  Seconds(1);
  EXPECT_FALSE(band.activeSelf()) << "still hovering: no second sweep";

  // Leaving re-arms the highlighter, and entering again may then start a new sweep.
  h.OnPointerExit(pointer);
  h.OnPointerEnter(pointer);
  Frames(2);
  EXPECT_TRUE(band.activeSelf());
  // The bound lies 300 to the left of the band's resting place, 10 - 300 = -290. Two frames into
  // the sweep the band must be to the right of it.
  EXPECT_GT(band.transform().localPosition().x, 10 - 300);
}

TEST_F(Animations, HighlighterWithoutABandSaysSoAndSwitchesOff) {
  // The object is already active, so the check for a missing band runs while the component is
  // being added and its result can be read at once.
  auto& h = world.CreateObject("Bare").AddComponent<NAVO_UI_SliderHighlighter>();
  EXPECT_FALSE(h.enabled());
  EXPECT_TRUE(log.Contains("Image is not selected on this component named Bare!"));
}

TEST_F(Animations, TextTakesItsHighlightColourUnderThePointer) {
  engine::SceneObject& o = world.CreateObject("Link");
  o.SetActive(false);
  auto& text = o.CreateChild("Label").AddComponent<engine::Text>();
  text.color = {1, 1, 1, 1};
  auto& h = o.AddComponent<NAVO_UI_TextHighlighter>();
  // Called by hand before activation: it finds the text in the child object and fills the
  // reference.
  h.Reset();
  EXPECT_EQ(h.text.get(), &text);
  h.highlightColor = {1, 0, 0, 1};
  o.SetActive(true);
  h.OnPointerEnter(pointer);
  Seconds(0.5f);
  // Green is the channel to watch: it goes from 1 in white to 0 in red and back, while red is 1 in
  // both colours.
  EXPECT_NEAR(text.color.g, 0, 1e-3f);
  h.OnPointerExit(pointer);
  Seconds(0.5f);
  EXPECT_NEAR(text.color.g, 1, 1e-3f);
}

/*
 * Feeds pointer input at screen positions into the UI event system and checks what the widgets
 * make of it: event order, hit testing, button states, slider dragging, trigger entries and clicks
 * driven by path. A typical test builds widgets on the fixture's canvas, sends down, move and up
 * under one pointer id, then compares a recorded list or a counter. Those calls depend on one
 * another, because the pressed and hovered objects carry over from one to the next. Listeners
 * capture counters by reference, so a counter has to outlive the input that can still reach its
 * button.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDriver.h"

using namespace engine;

namespace {

// Records every pointer event its object receives.
class PointerProbe : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerMoveHandler {
 public:
  CD_COMPONENT(PointerProbe, Component)
  explicit PointerProbe(std::vector<std::string>* out = nullptr) : out_(out) {}
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnPointerEnter(PointerEventData&) override { Add("enter"); }
  void OnPointerExit(PointerEventData&) override { Add("exit"); }
  void OnPointerMove(PointerEventData&) override { Add("move"); }

 private:
  // Entries look like "A down". Because the object's name is part of the entry, several probes can
  // share one list and the order of events between objects stays visible. With a null list the
  // handlers still exist and receive events, but nothing is recorded.
  void Add(const char* what) {
    if (out_) out_->push_back(sceneObject().name() + " " + what);
  }
  // Not owned. It points at a vector local to the test, which must stay alive while events can
  // reach this probe.
  std::vector<std::string>* out_;
};

class EventSystemTest : public ui_test::UiTest {
 protected:
  // The position is the lower-left corner: {100, 100} covers x 100 to 200 and y 100 to 150, which
  // is why the tests press at its centre, (150, 125).
  Button& MakeButton(const std::string& name, Vector2 pos, int& clicks) {
    SceneObject& o = Box(*canvasObj, name, pos, {100, 50});
    Button& b = o.AddComponent<Button>();
    // With no fade, a change of state shows its full tint at once, so a test can read the colour
    // without running frames.
    b.colors.fadeDuration = 0;
    b.onClick.AddListener([&clicks] { ++clicks; });
    return b;
  }
};

// A click needs press and release on the same object. Hover follows the pointer, while the release
// goes to whichever object took the press.
TEST_F(EventSystemTest, PressAndSlideAcrossTwoButtonsMovesTheHoverButClicksNeither) {
  std::vector<std::string> seen;
  int clicksA = 0, clicksB = 0;
  Button& a = MakeButton("A", {100, 100}, clicksA);
  Button& b = MakeButton("B", {200, 100}, clicksB);
  a.sceneObject().AddComponent<PointerProbe>(&seen);
  b.sceneObject().AddComponent<PointerProbe>(&seen);

  events->PointerDown(0, {150, 125});
  EXPECT_EQ(a.currentSelectionState(), Selectable::SelectionState::Pressed);
  events->PointerMove(0, {250, 125});
  events->PointerUp(0, {250, 125});
  // The move to x = 250 leaves A and enters B before B gets its move event. On release A gets "up"
  // because it was pressed, B gets no "up" or "click", and "B exit" follows because this pointer
  // stops hovering once it is lifted.
  EXPECT_EQ(seen, (std::vector<std::string>{"A enter", "A down", "A exit", "B enter", "B move", "A up", "B exit"}));
  EXPECT_EQ(clicksA + clicksB, 0);

  seen.clear();
  Tap({250, 125}, 1);
  // The tap uses another pointer id and starts clean: the enter comes before the down, and the
  // click after the up but before the exit.
  EXPECT_EQ(seen, (std::vector<std::string>{"B enter", "B down", "B up", "B click", "B exit"}));
  EXPECT_EQ(clicksB, 1);
}

// Hit testing and event delivery are separate steps: the raycast reports the graphics under the
// point, then the event climbs from the topmost hit to the first ancestor with a handler.
TEST_F(EventSystemTest, EventsBubbleToTheFirstHandlerAndRaycastsListTopmostFirst) {
  int clicks = 0;
  Button& button = MakeButton("Button", {100, 100}, clicks);
  SceneObject& label = Widget(button.sceneObject(), "Label", {0, 0}, {100, 50});
  Text& text = label.AddComponent<Text>();

  // The label fills the button exactly and is its child, so it is drawn later and comes first in
  // the list.
  auto hits = events->RaycastAll({150, 125});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject.get(), &label);
  EXPECT_EQ(hits[1].gameObject.get(), &button.sceneObject());
  Tap({150, 125});
  EXPECT_EQ(clicks, 1) << "the label has no handler; the button above it takes the click";

  // Clearing the flag takes the text out of hit testing, which leaves the button's own image as
  // the single hit.
  text.raycastTarget = false;
  EXPECT_EQ(events->RaycastAll({150, 125}).size(), 1u);
  EXPECT_TRUE(events->RaycastAll({50, 50}).empty());

  // A canvas with a higher sorting order is hit first, whatever the creation order.
  SceneObject& overlay = world.CreateObject("Overlay");
  overlay.AddComponent<Canvas>().sortingOrder = 5;
  SceneObject& cover = Box(overlay, "Cover", {0, 0}, {800, 600});
  // The two hits are now the cover and the button, as the text still opts out. The overlay's order
  // 5 beats this canvas's 1, so the cover leads.
  canvas->sortingOrder = 1;
  hits = events->RaycastAll({150, 125});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject.get(), &cover);
}

// Two separate switches are checked: blocksRaycasts decides whether graphics in the group can be
// hit, interactable whether controls in it respond.
TEST_F(EventSystemTest, CanvasGroupsDecideWhetherClicksGoThrough) {
  struct Case {
    bool blocksRaycasts;
    int expectedClicks;
  };
  for (Case c : {Case{true, 0}, Case{false, 1}}) {
    int clicks = 0;
    Button& under = MakeButton("Under", {100, 100}, clicks);
    // The panel is created after the button and spans x 50 to 350 and y 50 to 250, so it lies over
    // the tap point.
    SceneObject& panel = Box(*canvasObj, "Panel", {50, 50}, {300, 200});
    auto& group = panel.AddComponent<CanvasGroup>();
    group.blocksRaycasts = c.blocksRaycasts;
    Tap({150, 125});
    EXPECT_EQ(clicks, c.expectedClicks) << "blocksRaycasts " << c.blocksRaycasts;
    // Both objects go before the next round; a leftover panel would block the second case, and a
    // leftover button would hold a reference to a counter that has gone out of scope.
    world.DestroyImmediate(&panel);
    world.DestroyImmediate(&under.sceneObject());
  }

  // A group that is not interactable still takes the hit, but its buttons do not react.
  int clicks = 0;
  // The holder has no graphic of its own, so it adds no hit over the button; it only carries the
  // group.
  SceneObject& holder = Widget(*canvasObj, "Holder", {0, 0}, {800, 600});
  holder.AddComponent<CanvasGroup>().interactable = false;
  SceneObject& b = Box(holder, "Locked", {100, 100}, {100, 50});
  auto& locked = b.AddComponent<Button>();
  locked.onClick.AddListener([&] { ++clicks; });
  Tap({150, 125});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(locked.IsInteractable());
  // The locked button is still the front hit, so a tap on it is absorbed instead of reaching
  // something behind.
  EXPECT_EQ(events->RaycastAll({150, 125}).front().gameObject.get(), &b);
}

// A selectable keeps the groups above it between asks: what changes after the first ask must still count.
TEST_F(EventSystemTest, GroupChangesAfterTheFirstAskStillGateASelectable) {
  // The hierarchy is outer, inner, button, so a case can place a group at either level or take the
  // button out from under both.
  struct Scene {
    SceneObject* outer;
    SceneObject* inner;
    Button* button;
  };
  // Each change runs after a first IsInteractable call by the loop. Lambdas that add a group and
  // then alter it ask once more in between, so that the new group is already known to the button
  // when the real change happens.
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    bool interactable;
  };
  const Case cases[] = {
      {"group added above", [](Scene& s) { s.outer->AddComponent<CanvasGroup>().interactable = false; }, false},
      {"flag written directly",
       [](Scene& s) {
         auto& g = s.inner->AddComponent<CanvasGroup>();
         s.button->IsInteractable();
         // A plain field write with no setter to announce it, so the button has to read the flag
         // at the time of the ask and not a stored answer.
         g.interactable = false;
       },
       false},
      {"locking group disabled",
       [](Scene& s) {
         auto& g = s.outer->AddComponent<CanvasGroup>();
         g.interactable = false;
         s.button->IsInteractable();
         // A disabled group no longer counts, although its interactable flag is still false.
         g.SetEnabled(false);
       },
       true},
      {"locking group destroyed",
       [](Scene& s) {
         auto& g = s.outer->AddComponent<CanvasGroup>();
         g.interactable = false;
         s.button->IsInteractable();
         World::Current().DestroyImmediate(&g);
       },
       true},
      {"moved out from under the lock",
       [this](Scene& s) {
         s.outer->AddComponent<CanvasGroup>().interactable = false;
         s.button->IsInteractable();
         // The new parent is the canvas, which has no locking group, so the groups found along the
         // old chain must be dropped.
         s.button->transform().SetParent(&canvasObj->transform());
       },
       true},
      {"inner group ignores the lock above",
       [](Scene& s) {
         s.outer->AddComponent<CanvasGroup>().interactable = false;
         s.button->IsInteractable();
         // The inner group is itself interactable and ends the search there, so the outer lock is
         // not consulted.
         s.inner->AddComponent<CanvasGroup>().ignoreParentGroups = true;
       },
       true},
  };
  for (const Case& c : cases) {
    Scene s;
    s.outer = &Widget(*canvasObj, "Outer", {0, 0}, {800, 600});
    s.inner = &Widget(*s.outer, "Inner", {0, 0}, {800, 600});
    s.button = &Box(*s.inner, "Button", {100, 100}, {100, 50}).AddComponent<Button>();
    ASSERT_TRUE(s.button->IsInteractable()) << c.what;
    c.change(s);
    EXPECT_EQ(s.button->IsInteractable(), c.interactable) << c.what;
    // The static query starts from the scene object and must agree with the button's own answer.
    EXPECT_EQ(CanvasGroup::AllowsInteraction(s.button->sceneObject()), c.interactable) << c.what;
    // The button is destroyed separately because one case moves it to the canvas, where destroying
    // the outer object would not take it along.
    world.DestroyImmediate(&s.button->sceneObject());
    world.DestroyImmediate(s.outer);
  }
}

// The tint is kept apart from the image's colour, so states can come and go without losing the
// colour that was set.
TEST_F(EventSystemTest, ButtonTintsItsGraphicByState) {
  int clicks = 0;
  Button& button = MakeButton("Tinted", {100, 100}, clicks);
  button.colors.highlightedColor = Color(0.9f, 0.9f, 0.9f, 1);
  button.colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
  button.colors.disabledColor = Color(0.3f, 0.3f, 0.3f, 0.5f);
  auto* image = button.sceneObject().GetComponent<Image>();
  EXPECT_EQ(image->canvasTint(), Color::white());
  // Pointer -1 hovers without a press, which is what gives the highlighted state here.
  events->PointerMove(-1, {150, 125});
  EXPECT_EQ(image->canvasTint(), Color(0.9f, 0.9f, 0.9f, 1));
  events->PointerDown(-1, {150, 125});
  EXPECT_EQ(image->canvasTint(), Color(0.5f, 0.5f, 0.5f, 1));
  events->PointerUp(-1, {150, 125});
  button.SetInteractable(false);
  EXPECT_EQ(image->canvasTint(), Color(0.3f, 0.3f, 0.3f, 0.5f));
  EXPECT_EQ(image->color, Color::white()) << "the tint leaves the image's own colour alone";
  // The down and up above already made one click. Press on a button that is not interactable adds
  // none, so the count stays at 1.
  button.Press();
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ClickListenersCanBeAddedRemovedAndCleared) {
  int clicks = 0, other = 0;
  Button& button = MakeButton("B", {100, 100}, clicks);
  // The returned id is the handle for removing this one listener later.
  auto id = button.onClick.AddListener([&] { ++other; });
  button.onClick.Invoke();
  button.onClick.RemoveListener(id);
  button.onClick.Invoke();
  EXPECT_EQ(other, 1);
  button.onClick.RemoveAllListeners();
  Tap({150, 125});
  // The two Invoke calls count 2. The tap comes after all listeners are gone and adds nothing.
  EXPECT_EQ(clicks, 2);
}

class SliderTest : public ui_test::UiTest {
 protected:
  // Builds a slider from x = 100 to 300 with range 0 to 10, so one pixel is worth 0.05. Both areas
  // stretch over the whole track, and the fill and handle are then placed inside them by their
  // anchors.
  Slider& MakeSlider() {
    SceneObject& s = Box(*canvasObj, "Slider", {100, 300}, {200, 20});
    SceneObject& fillArea = s.CreateChild("Fill Area");
    auto& fa = RectTransform::Of(fillArea);
    fa.SetAnchors({0, 0}, {1, 1});
    fa.SetSizeDelta({0, 0});
    SceneObject& fill = fillArea.CreateChild("Fill");
    fill.AddComponent<Image>();
    SceneObject& handleArea = s.CreateChild("Handle Slide Area");
    auto& ha = RectTransform::Of(handleArea);
    ha.SetAnchors({0, 0}, {1, 1});
    ha.SetSizeDelta({0, 0});
    SceneObject& handle = handleArea.CreateChild("Handle");
    handle.AddComponent<Image>();
    RectTransform::Of(handle).SetSizeDelta({20, 0});
    Slider& slider = s.AddComponent<Slider>();
    slider.fillRect.Reset(&RectTransform::Of(fill));
    slider.handleRect.Reset(&RectTransform::Of(handle));
    slider.SetMaxValue(10);
    // Added last, so that setting the range cannot leave an entry in the list.
    slider.onValueChanged.AddListener([this](float v) { values.push_back(v); });
    return slider;
  }
  std::vector<float> values;
};

TEST_F(SliderTest, DraggingSetsTheValueAlongTheTrackAndClampsAtTheEnd) {
  Slider& slider = MakeSlider();
  events->PointerDown(0, {150, 310});
  events->PointerMove(0, {250, 312});
  events->PointerMove(0, {400, 312});
  events->PointerUp(0, {400, 312});
  // (150 - 100) / 200 * 10 gives 2.5 and x = 250 gives 7.5. x = 400 lies past the end and is held
  // at 10; releasing there reports no further value.
  EXPECT_EQ(values, (std::vector<float>{2.5f, 7.5f, 10}));
  EXPECT_FLOAT_EQ(slider.fillRect->anchorMax().x, 1);
  EXPECT_FLOAT_EQ(slider.handleRect->anchorMin().x, 1);
  // The handle now sits at the right end: grabbing it off-centre does not jump the value.
  values.clear();
  // The handle is 20 wide and centred on x = 300, so 296 is on it, 4 left of centre. Taken as a
  // track position, it would have set 9.8.
  events->PointerDown(0, {296, 310});
  EXPECT_TRUE(values.empty());
  events->PointerUp(0, {296, 310});
}

TEST_F(SliderTest, WholeNumbersRoundAndSetWithoutNotifyStaysQuiet) {
  Slider& slider = MakeSlider();
  slider.SetWholeNumbers(true);
  events->PointerDown(0, {163, 310});
  events->PointerUp(0, {163, 310});
  // (163 - 100) / 200 * 10 is 3.15, which rounds to 3.
  EXPECT_FLOAT_EQ(slider.value(), 3);
  values.clear();
  slider.SetValueWithoutNotify(8.4f);
  EXPECT_TRUE(values.empty());
  EXPECT_FLOAT_EQ(slider.value(), 8);
  // The quiet setter skips only the listeners: rounding still applies, and the fill still moves to
  // 8 / 10.
  EXPECT_FLOAT_EQ(slider.fillRect->anchorMax().x, 0.8f);
  slider.SetValue(-4);
  // -4 is clamped to the minimum, and listeners receive the clamped 0, not the number passed in.
  EXPECT_EQ(values, (std::vector<float>{0}));
  slider.SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider.value(), 0) << "NaN is refused";
}

TEST_F(EventSystemTest, EventTriggerEntriesGetTheirEventTypes) {
  SceneObject& wheel = Box(*canvasObj, "Wheel", {300, 200}, {200, 200});
  auto& trigger = wheel.AddComponent<EventTrigger>();
  std::vector<std::string> seen;
  Vector2 pressAt, lastDrag;
  trigger.AddEntry(EventTriggerType::PointerDown, [&](PointerEventData e) {
    seen.push_back("down");
    pressAt = e.position;
  });
  trigger.AddEntry(EventTriggerType::Drag, [&](PointerEventData e) {
    seen.push_back("drag");
    lastDrag = e.position;
  });
  trigger.AddEntry(EventTriggerType::EndDrag, [&](PointerEventData) { seen.push_back("end"); });
  events->PointerDown(2, {400, 300});
  events->PointerMove(2, {403, 300});  // under the drag threshold
  // 30 pixels from the press point, which is enough to start the drag and deliver its first event.
  events->PointerMove(2, {430, 300});
  events->PointerUp(2, {440, 300});
  // The release at x = 440 differs from the last move, so it first delivers a second drag there
  // and then ends the drag. That is why lastDrag reads 440.
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "drag", "drag", "end"}));
  EXPECT_EQ(pressAt, Vector2(400, 300));
  EXPECT_EQ(lastDrag, Vector2(440, 300));
}

TEST_F(EventSystemTest, ScreenPointTestsFollowRotationAndScale) {
  SceneObject& o = Box(*canvasObj, "Turned", {300, 200}, {200, 100});
  auto& rt = RectTransform::Of(o);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {310, 210}));
  // Pivot and position together keep the centre at (400, 250), so the turn happens about the
  // middle of the rectangle.
  rt.SetPivot({0.5f, 0.5f});
  rt.SetAnchoredPosition({400, 250});
  o.transform().SetLocalEulerAngles({0, 0, 90});
  // After a quarter turn the 200 by 100 box spans x 350 to 450 and y 150 to 350: x = 320 has
  // fallen outside, and y = 330 has come inside.
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {320, 250}));
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {400, 330}));
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {400, 330}, local));
  // Local coordinates are measured from the pivot along the box's own axes. The point is 80 above
  // the centre on screen, and turning that back by 90 degrees gives (80, 0).
  EXPECT_NEAR(local.x, 80, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);
  EXPECT_EQ(events->RaycastAll({400, 330}).size(), 1u);
  EXPECT_TRUE(events->RaycastAll({320, 250}).empty());
}

}  // namespace

// Click returns whether the pointer reached the widget or something inside it, not whether the
// widget reacted. It fails if another object is hit first or the widget is inactive.
TEST_F(EventSystemTest, DriverClicksByPathThroughTheEventSystemAndRefusesCoveredOrMissingWidgets) {
  int clicks = 0;
  Button& button = MakeButton("Play", {100, 100}, clicks);
  Widget(button.sceneObject(), "Label", {0, 0}, {100, 50}).AddComponent<Text>();

  EXPECT_TRUE(UIDriver::Click(world, "Canvas/Play"));
  EXPECT_EQ(clicks, 1) << "a click on the label inside the button is the button's";

  button.SetInteractable(false);
  EXPECT_TRUE(UIDriver::Click(world, "Canvas/Play")) << "the pointer lands; the button just does not react";
  EXPECT_EQ(clicks, 1);
  button.SetInteractable(true);

  // A later sibling of the button that fills the screen, so it becomes the topmost hit at the
  // button's position.
  SceneObject& cover = Box(*canvasObj, "Cover", {0, 0}, {800, 600});
  EXPECT_FALSE(UIDriver::Click(world, "Canvas/Play"));
  EXPECT_TRUE(log.Contains("\"Play\" is covered by \"Cover\""));
  cover.SetActive(false);
  EXPECT_TRUE(UIDriver::Click(world, "Canvas/Play"));
  EXPECT_EQ(clicks, 2);

  button.sceneObject().SetActive(false);
  EXPECT_FALSE(UIDriver::Click(world, "Canvas/Play"));
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ADriverClickWhoseHandlerRemovesItsButtonFinishesFirst) {
  int clicks = 0;
  Button& button = MakeButton("Quit", {100, 100}, clicks);
  // The reference empties once the object is destroyed, so it can be tested afterwards, when using
  // the button itself would no longer be valid.
  Ref<SceneObject> obj(&button.sceneObject());
  // Between frames the removal waits until the click is delivered, so the button is not freed under it.
  button.onClick.AddListener([&] { world.Destroy(obj.get()); });
  button.onClick.AddListener([&] { ++clicks; });
  EXPECT_TRUE(UIDriver::Click(world, "Canvas/Quit"));
  // Listeners run in the order they were added: count, request the removal, count again. The
  // second count shows that the request did not cut delivery short.
  EXPECT_EQ(clicks, 2);
  // The removal has already been carried out by the time Click returns; no extra frame is run
  // here.
  EXPECT_FALSE(obj);
  EXPECT_EQ(world.Find("Canvas/Quit"), nullptr);
}

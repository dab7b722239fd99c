/*
 * Exercises toggles, a dropdown and an input field on the fixture's canvas, partly through
 * simulated taps and partly through direct setters. Each test builds its widget tree by hand,
 * wires up the group or labels, and records callbacks in local vectors. Comparing those vectors
 * checks the number and order of notifications as well as the final state, so a silent setter that
 * notified would show up as an extra entry.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;

namespace {

using WidgetTest = ui_test::UiTest;

TEST_F(WidgetTest, TogglesInAGroupActLikeRadioButtons) {
  auto& group = canvasObj->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    // The boxes start at x 100, 160 and 220 and are 50 wide, so x 125 hits toggle 0 and x 245 hits
    // toggle 2.
    SceneObject& o = Box(*canvasObj, "T" + std::to_string(i), {100.0f + 60 * i, 100}, {50, 50});
    Toggle& t = o.AddComponent<Toggle>();
    t.SetGroup(&group);
    t.onValueChanged.AddListener([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    toggles.push_back(&t);
  }
  Tap({125, 125});
  Tap({245, 125});
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[2]->isOn());
  // A second tap on the toggle that is on neither turns it off nor reports anything: the list
  // below ends with "2+".
  Tap({245, 125});
  EXPECT_TRUE(toggles[2]->isOn()) << "the last one on stays on";
  EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "2+"}));
  // The silent setter still keeps the group exclusive. Toggle 2 goes off, and neither its change
  // nor that of toggle 1 is recorded.
  toggles[1]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(changes.size(), 3u);
  EXPECT_FALSE(toggles[2]->isOn());
}

TEST_F(WidgetTest, DropdownShowsChoosesAndSetsWithoutNotify) {
  SceneObject& d = Box(*canvasObj, "Quality", {100, 400}, {160, 30});
  Dropdown& dd = d.AddComponent<Dropdown>();
  SceneObject& caption = Widget(d, "Label", {0, 0}, {160, 30});
  dd.captionText.Reset(&caption.AddComponent<Text>());
  // An offset of -90 with a height of 90 puts the template directly below the dropdown's box. The
  // item fills its top 30 pixels.
  SceneObject& templ = Box(d, "Template", {0, -90}, {160, 90});
  SceneObject& item = Box(templ, "Item", {0, 60}, {160, 30});
  item.AddComponent<Toggle>();
  SceneObject& itemLabel = Widget(item, "Item Label", {0, 0}, {160, 30});
  dd.itemText.Reset(&itemLabel.AddComponent<Text>());
  dd.templateRect.Reset(&RectTransform::Of(templ));
  std::vector<int> values;
  dd.onValueChanged.AddListener([&](int v) { values.push_back(v); });
  dd.AddOptions({"Low", "Medium", "High"});
  Frames(1);
  EXPECT_FALSE(templ.activeSelf());
  EXPECT_EQ(dd.captionText->text, "Low");

  dd.SetValueWithoutNotify(2);
  EXPECT_EQ(dd.captionText->text, "High");
  EXPECT_TRUE(values.empty());
  // Three options make 2 the highest index, so 9 becomes 2. That is already the value, and no
  // notification follows: the list checked at the end holds only the tapped 1.
  dd.SetValue(9);
  EXPECT_EQ(dd.value(), 2) << "clamped to the options";

  Tap({180, 415});
  ASSERT_TRUE(dd.isExpanded());
  // List entries are found by index and option text, so changing the options above changes this
  // name too.
  SceneObject* medium = dd.list()->Find("Item 1: Medium");
  ASSERT_NE(medium, nullptr);
  Rect r = RectTransform::Of(*medium).screenRect();
  Tap(r.center());
  EXPECT_EQ(values, (std::vector<int>{1}));
  EXPECT_EQ(dd.captionText->text, "Medium");
  EXPECT_FALSE(dd.isExpanded());
}

TEST_F(WidgetTest, InputFieldLimitsTypesAndEndsEditing) {
  SceneObject& f = Box(*canvasObj, "Name", {100, 100}, {200, 30});
  InputField& field = f.AddComponent<InputField>();
  SceneObject& label = Widget(f, "Text", {0, 0}, {200, 30});
  field.textComponent.Reset(&label.AddComponent<Text>());
  field.characterLimit = 5;
  std::vector<std::string> changed, ended;
  field.onValueChanged.AddListener([&](std::string s) { changed.push_back(s); });
  field.onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });

  field.SetTextWithoutNotify("Bob");
  EXPECT_TRUE(changed.empty());
  EXPECT_EQ(field.textComponent->text, "Bob");
  Tap({150, 115});
  ASSERT_TRUE(field.isFocused());
  // "Bob" leaves room for two of the five code points, so "é" and "r" fit and the rest is dropped.
  // The result takes six bytes in UTF-8, which a limit counted in bytes would have cut. The whole
  // append gives one change notification.
  field.AppendText("érica!");
  EXPECT_EQ(field.text(), "Bobér") << "five code points, not five bytes";
  field.Backspace();
  EXPECT_EQ(field.text(), "Bobé");
  Tap({700, 500});  // clicking elsewhere deselects the field and ends editing
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(changed, (std::vector<std::string>{"Bobér", "Bobé"}));
  EXPECT_EQ(ended, (std::vector<std::string>{"Bobé"}));

  field.contentType = InputField::ContentType::IntegerNumber;
  // The limit of 5 still applies, and the input is exactly five characters long. Only the letter
  // is dropped, while the leading minus sign stays.
  field.SetText("-12a3");
  EXPECT_EQ(field.text(), "-123");
}

}  // namespace

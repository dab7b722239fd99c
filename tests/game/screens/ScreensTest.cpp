/*
 * Tests the small menu and city scripts one by one on objects built in code instead of shipped
 * layouts. Most tests wire a component's references by hand, call its handlers directly and
 * compare the result with the shared key-value store, which is where settings and profile choices
 * end up. Objects that read their references on activation are wired while inactive and switched
 * on last. The remaining tests feed a made-up collision, run frames to move a scroll view, and add
 * a second registry to a scene.
 */
#include "city/CityTest.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "game/Scripts/AutoScroll.h"
#include "game/Scripts/ButtonManager.h"
#include "game/Scripts/ChangeNamePanel.h"
#include "game/Scripts/EnterCity.h"
#include "game/Scripts/PlayerInfoPanel.h"
#include "game/Scripts/SettingPanel.h"

namespace {

class Screens : public city_test::CityTest {
 protected:
  engine::KeyValueStore& Store() { return engine::KeyValueStore::Shared(); }
  // A sprite with a name and no image, which is enough because the tests compare sprites by name.
  static std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
    auto s = std::make_shared<engine::Sprite>();
    s->SetName(name);
    return s;
  }
};

}  // namespace

TEST_F(Screens, ControlLayoutArrowsStayWithinTheThreeLayouts) {
  engine::SceneObject& o = world.CreateObject("Settings");
  // Kept inactive until every reference is set, since the panel fills its slider and arrows as
  // soon as it becomes active.
  o.SetActive(false);
  auto& panel = o.AddComponent<SettingPanel>();
  panel.ControlLeftBtn.Reset(&o.CreateChild("Left").AddComponent<engine::Button>());
  panel.ControlRightBtn.Reset(&o.CreateChild("Right").AddComponent<engine::Button>());
  panel.ControlBg.Reset(&o.CreateChild("Bg").AddComponent<engine::Image>());
  // The position in this list is the stored number: 0 Buttons, 1 Wheel, 2 Tilt.
  panel.ControlSprites = {Picture("Buttons"), Picture("Wheel"), Picture("Tilt")};
  panel.VolumeSlider.Reset(&o.CreateChild("Music").AddComponent<engine::Slider>());
  o.SetActive(true);
  // With no volume stored, the slider starts at 0.35.
  EXPECT_FLOAT_EQ(panel.VolumeSlider->value(), 0.35f);

  struct Step {
    bool right;
    int stored;
    const char* sprite;
    bool leftOn, rightOn;
  };
  // Compares the store, the picture and both arrows; the step's direction is not used here, only
  // by the loop that presses.
  const auto check = [&](const Step& s) {
    EXPECT_EQ(Store().GetInt("ControlUI"), s.stored);
    EXPECT_EQ(panel.ControlBg->sprite->name(), s.sprite);
    EXPECT_EQ(panel.ControlLeftBtn->enabled(), s.leftOn);
    EXPECT_EQ(panel.ControlRightBtn->enabled(), s.rightOn);
  };
  check({false, 0, "Buttons", false, true});
  // The first step presses left at 0 and the fourth presses right at 2; both must leave the number
  // unchanged, with no wrap to the other end. An arrow is enabled only while there is a layout on
  // its side.
  for (const Step& s : {Step{false, 0, "Buttons", false, true}, Step{true, 1, "Wheel", true, true},
                        Step{true, 2, "Tilt", true, false}, Step{true, 2, "Tilt", true, false},
                        Step{false, 1, "Wheel", true, true}, Step{false, 0, "Buttons", false, true}}) {
    SCOPED_TRACE(std::string(s.right ? "right" : "left") + " to " + std::to_string(s.stored));
    if (s.right) panel.OnClickControlRight();
    else
      panel.OnClickControlLeft();
    check(s);
  }
  // A damaged store value reads as the nearest layout.
  Store().SetInt("ControlUI", 9);
  // The stored 9 is shown as layout 2 with the right arrow off, and the press neither raises it
  // nor writes a corrected number back.
  panel.OnClickControlRight();
  check({true, 9, "Tilt", true, false});

  // Moves the slider without telling its listeners, so the stored volume can only come from the
  // explicit call below.
  panel.VolumeSlider->SetValueWithoutNotify(0.8f);
  panel.SetMusicVolume(panel.VolumeSlider.get());
  EXPECT_FLOAT_EQ(Store().GetFloat("MusicVolume"), 0.8f);
}

TEST_F(Screens, ProfileShowsTheStoredAvatarAndNameAndRefusesAnAvatarIndexWithoutPicture) {
  engine::SceneObject& o = world.CreateObject("Profile");
  // Inactive until the text and pictures are wired, so the first refresh on activation already
  // finds them.
  o.SetActive(false);
  auto& head = o.AddComponent<engine::Image>();
  auto& info = o.AddComponent<PlayerInfoPanel>();
  info.NickName.Reset(&o.CreateChild("Name").AddComponent<engine::Text>());
  info.headSprites = {Picture("Man"), Picture("Woman")};
  o.SetActive(true);
  ASSERT_TRUE(head.sprite);
  EXPECT_EQ(head.sprite->name(), "Man");
  // With nothing stored, the label shows the word "NickName" and the avatar is picture 0.
  EXPECT_EQ(info.NickName->text, "NickName");

  Store().SetInt("Six", 1);
  Store().SetString("NickName", "Zoe");
  info.RefreshUI();
  EXPECT_EQ(head.sprite->name(), "Woman");
  EXPECT_EQ(info.NickName->text, "Zoe");

  // With two pictures the valid indices are 0 and 1, so 2 is one past the end and -1 lies before
  // the start. Either one leaves the last good picture, Woman, in place.
  for (int bad : {2, -1}) {
    Store().SetInt("Six", bad);
    info.RefreshUI();
    EXPECT_EQ(head.sprite->name(), "Woman");
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no avatar picture"));
}

// One panel goes through three rounds: Done with nothing typed, Close after typing, then Done
// after reopening. The player name in NAVO is compared as well as the store's NickName, as both
// must survive the first two rounds.
TEST_F(Screens, NameEntryKeepsTheStoredNameUnlessOneIsTypedAndDone) {
  const std::string stored = NAVO::GetPlayerName();
  Store().SetString("NickName", "Old");
  engine::SceneObject& o = world.CreateObject("ChangeName");
  auto& field = o.CreateChild("Field").AddComponent<engine::InputField>();
  auto& man = o.CreateChild("Man").AddComponent<engine::Button>();
  // The mark has to be the button's first child: the checks below read it as children()[0].
  man.sceneObject().CreateChild("Mark");
  auto& woman = o.CreateChild("Woman").AddComponent<engine::Button>();
  woman.sceneObject().CreateChild("Mark");
  auto& panel = o.AddComponent<ChangeNamePanel>();
  panel.nameField.Reset(&field);
  panel.ManBtn.Reset(&man);
  panel.WomenBtn.Reset(&woman);
  Frames(1);

  panel.OnClickWomen();
  EXPECT_FALSE(man.sceneObject().children()[0]->activeSelf());
  EXPECT_TRUE(woman.sceneObject().children()[0]->activeSelf());
  // The avatar and the name are stored separately: the woman is saved as 1 while the old name
  // stays.
  panel.OnClickDone();  // nothing typed
  EXPECT_FALSE(o.activeSelf());
  EXPECT_EQ(Store().GetInt("Six"), 1);
  EXPECT_EQ(Store().GetString("NickName"), "Old");
  EXPECT_EQ(NAVO::GetPlayerName(), stored);

  o.SetActive(true);
  // Setting the text reaches the panel through the field, which cuts the 12 letters to 10.
  field.SetText("ABCDEFGHIJKL");
  EXPECT_EQ(panel.typedName, "ABCDEFGHIJ");
  panel.OnClickMan();
  // Close writes neither the man nor the typed name, but the panel keeps both for the next round.
  panel.OnClickClose();
  EXPECT_EQ(Store().GetInt("Six"), 1) << "Close stores nothing";
  EXPECT_EQ(Store().GetString("NickName"), "Old");
  EXPECT_EQ(NAVO::GetPlayerName(), stored);

  o.SetActive(true);
  // Nothing is chosen or typed after reopening, so the 0 and the ten letters come from what was
  // entered before Close.
  panel.OnClickDone();
  EXPECT_EQ(Store().GetInt("Six"), 0);
  EXPECT_EQ(Store().GetString("NickName"), "ABCDEFGHIJ");
}

TEST_F(Screens, ACarOnTheVehicleLayerArrivesInTheCity) {
  // The layer name below is looked up in this table, so it must be loaded first.
  engine::Layers::LoadTable(engine::Assets::PathOf("settings/TagsAndLayers.json"));
  auto& boundary = world.CreateObject("Boundary").AddComponent<EnterCity>();
  engine::SceneObject& prop = world.CreateObject("Prop");
  engine::Collision hit;
  // The collision is filled in by hand and passed to the handler, so no physics step is involved.
  // The prop has not been given the vehicle layer yet, and the first hit must log nothing.
  hit.sceneObject.Reset(&prop);
  boundary.OnCollisionEnter(hit);
  EXPECT_FALSE(log.Contains("EnterCity"));
  const int vehicleLayer = engine::LayerMask::NameToLayer("VEKO_Vehicle");
  // An unknown name gives a negative number, so the test stops here before using it as a layer.
  ASSERT_GE(vehicleLayer, 0);
  prop.SetLayer(vehicleLayer);
  boundary.OnCollisionEnter(hit);
  EXPECT_TRUE(log.Contains("EnterCity"));
}

TEST_F(Screens, ScrollGlidesToTheItemAndAZeroDurationJumps) {
  engine::SceneObject& view = world.CreateObject("View");
  engine::RectTransform::Of(view);
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  scroll.movementType = engine::ScrollRect::MovementType::Unrestricted;  // no spring back into a zero-size view
  engine::SceneObject& content = view.CreateChild("Content");
  auto& contentRect = engine::RectTransform::Of(content);
  scroll.content.Reset(&contentRect);
  engine::SceneObject& item = content.CreateChild("Item");
  engine::RectTransform::Of(item);
  // The item lies 600 to the right inside the content, so the content must move to x = -600 to
  // bring it to the view's origin.
  item.transform().SetLocalPosition({600, 0, 0});
  // The odd y and z show what scrolling does to the other axes: y stays 5, while z goes from 3 to
  // 0.
  content.transform().SetLocalPosition({0, 5, 3});
  auto& auto_ = view.AddComponent<AutoScroll>();
  auto_.scrollRect.Reset(&scroll);
  auto_.content.Reset(&contentRect);

  auto_.ScrollTo(&engine::RectTransform::Of(item));
  EXPECT_TRUE(auto_.scrolling);
  EXPECT_NEAR(auto_.targetPosition.x, -600, 1e-3f);
  // Three frames are enough to start the glide but not to finish it, so x must lie strictly
  // between 0 and -600.
  Frames(3);
  const float x1 = content.transform().localPosition().x;
  EXPECT_LT(x1, 0);
  EXPECT_GT(x1, -600);
  EXPECT_EQ(content.transform().localPosition().z, 0);
  Seconds(0.6f);
  EXPECT_FALSE(auto_.scrolling);
  EXPECT_NEAR(content.transform().localPosition().x, -600, 1e-3f);
  EXPECT_NEAR(content.transform().localPosition().y, 5, 1e-3f);

  // Puts the content back at the start, as the jump would otherwise have no distance to cover.
  content.transform().SetLocalPosition({0, 5, 0});
  auto_.scrollDuration = 0;
  auto_.ScrollTo(&engine::RectTransform::Of(item));
  // Even a jump needs a frame: ScrollTo sets the target and the next update moves the content
  // there.
  Frames(1);
  EXPECT_NEAR(content.transform().localPosition().x, -600, 1e-3f);
  EXPECT_FALSE(auto_.scrolling);
}

TEST_F(Screens, OnlyTheFirstButtonRegistryOfASceneStays) {
  auto& first = world.CreateObject("Buttons").AddComponent<ButtonManager>();
  engine::SceneObject& second = world.CreateObject("MoreButtons");
  second.AddComponent<ButtonManager>();
  // By the end of this frame the later registry's whole object is gone, not just its component, so
  // the reference to it must not be used afterwards.
  Frames(1);
  EXPECT_EQ(ButtonManager::Instance(), &first);
  EXPECT_EQ(world.Find("MoreButtons"), nullptr);
}

// The dashboard read-outs, its buttons and gear slider, and the informer.
#include <memory>

#include "ControlsTestSupport.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "vehicle/Event/VEKO_Events.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Others/VEKO_TrailerAttacher.h"
#include "vehicle/Others/VEKO_TruckTrailer.h"
#include "vehicle/UI/VEKO_UIManager.h"
#include "vehicle/UI/VEKO_UI_DashboardButton.h"
#include "vehicle/UI/VEKO_UI_DashboardSlider.h"
#include "vehicle/UI/VEKO_UI_Informer.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"

using controls_test::ControlsTest;

// The registry is up before the car is made, so the car becomes the active player vehicle that the
// dashboard reads. Tests write the car's fields, call LateUpdate on the dashboard or send an
// event, and then compare the widgets. The text and image references are filled in here, before
// the first LateUpdate.
class DashboardTest : public ControlsTest {
 protected:
  DashboardTest() {
    registry = VEKO_SceneManager::Instance();
    car = &veko_test::MakeHub(w.world);
    auto& o = w.world.CreateObject("Dashboard");
    ui = &o.AddComponent<VEKO_UIManager>();
    for (auto* t : {&ui->speedBaiweiText, &ui->speedShiweiText, &ui->speedGeweiText, &ui->gearText, &ui->RPMText})
      t->Reset(&o.CreateChild("Text").AddComponent<engine::Text>());
    ui->speedBg.Reset(&o.CreateChild("Bg").AddComponent<engine::Image>());
    ui->speedPercentage.Reset(&o.CreateChild("Dial").AddComponent<engine::Image>());
    // Two separate empty sprites are enough, since the tests compare which object is shown and not
    // its picture.
    ui->speedBgsprites = {std::make_shared<engine::Sprite>(), std::make_shared<engine::Sprite>()};
  }
  // Joined from left to right with leading zeros kept, so a shown value of 81 reads "081".
  std::string Digits() { return ui->speedBaiweiText->text + ui->speedShiweiText->text + ui->speedGeweiText->text; }
  VEKO_SceneManager* registry = nullptr;
  VEKO_CarController* car = nullptr;
  VEKO_UIManager* ui = nullptr;
};

// 53.9 gives 80.85 and shows 080, so the fraction is cut, not rounded; the background sprite
// changes between that and 81. Reverse shows 15 without a sign, and 700 gives 1050, of which only
// the last three digits fit. No world step runs between the rows, so the speeds reach the
// dashboard as written.
TEST_F(DashboardTest, SpeedDigitsShowOneAndAHalfTimesTheSpeed) {
  ASSERT_EQ(registry->activePlayerVehicle.get(), car);
  struct Case {
    float speed;
    int direction;
    const char* digits;
    int sprite;
    const char* gear;
  };
  for (const Case& c : std::vector<Case>{
           {54, 1, "081", 1, "1"}, {53.9f, 1, "080", 0, "1"}, {-10, -1, "015", 0, "R"}, {700, 1, "050", 1, "1"}}) {
    car->speed = c.speed;
    car->direction = c.direction;
    ui->LateUpdate();
    EXPECT_EQ(Digits(), c.digits) << c.speed;
    EXPECT_EQ(ui->speedBg->sprite, ui->speedBgsprites[static_cast<size_t>(c.sprite)]) << c.speed;
    EXPECT_EQ(ui->gearText->text, c.gear) << c.speed;
  }
  // The last row left the direction at 1, which showed gear "1"; neutral must win over it.
  car->NGearNow = true;
  ui->LateUpdate();
  EXPECT_EQ(ui->gearText->text, "N");
}

// Dividing 80 by a top speed of 0 would give infinity, so that case must leave the dial at 0. With
// 160 the share is one half.
TEST_F(DashboardTest, DialStaysEmptyWhileTheTopSpeedIsUnknown) {
  car->speed = 80;
  car->maximumSpeed = 0;
  ui->LateUpdate();
  EXPECT_FLOAT_EQ(ui->speedPercentage->fillAmount(), 0);
  car->maximumSpeed = 160;
  ui->LateUpdate();
  EXPECT_FLOAT_EQ(ui->speedPercentage->fillAmount(), 0.5f);
}

// The gearbox type is changed on a live dashboard, so the widgets must be switched on every update
// and not just once at the start. Each type has to hide the other's widget as well as show its
// own.
TEST_F(DashboardTest, GearWidgetsFollowTheTransmission) {
  auto& gearbox = veko_test::AddPart<VEKO_Gearbox>(car->sceneObject(), "Gearbox");
  ui->gearUp.Reset(&w.world.CreateObject("Up"));
  ui->dnrp.Reset(&w.world.CreateObject("DNRP"));
  gearbox.transmissionType = VEKO_Gearbox::TransmissionType::Manual;
  ui->LateUpdate();
  EXPECT_TRUE(ui->gearUp->activeSelf());
  EXPECT_FALSE(ui->dnrp->activeSelf());
  gearbox.transmissionType = VEKO_Gearbox::TransmissionType::Automatic_DNRP;
  ui->LateUpdate();
  EXPECT_FALSE(ui->gearUp->activeSelf());
  EXPECT_TRUE(ui->dnrp->activeSelf());
}

// Both panels start switched on, so the first command closes them and the second opens the
// settings again. No frame is stepped: the command must reach the dashboard within the call.
TEST_F(DashboardTest, OptionsCommandTogglesTheSettingsPanel) {
  ui->settings.Reset(&w.world.CreateObject("Settings"));
  ui->customization.Reset(&w.world.CreateObject("Customization"));
  VEKO_InputManager::Instance()->Options();
  EXPECT_FALSE(ui->settings->activeSelf());
  EXPECT_FALSE(ui->customization->activeSelf());
  VEKO_InputManager::Instance()->Options();
  EXPECT_TRUE(ui->settings->activeSelf());
}

TEST_F(DashboardTest, TrailerButtonDetachesOnlyWhenClicked) {
  auto& addons = veko_test::AddPart<VEKO_OtherAddons>(car->sceneObject(), "OtherAddons");
  auto& attacher = veko_test::AddPart<VEKO_TrailerAttacher>(addons.sceneObject(), "Hitch");
  auto& trailer = w.world.CreateObject("Trailer").AddComponent<VEKO_TruckTrailer>();
  // The link is set at both ends by hand: the trailer knows its car and the hitch knows its
  // trailer. Detaching shows as the trailer losing its car.
  trailer.attachedVehicle.Reset(car);
  attacher.attachedTrailer.Reset(&trailer);

  auto& o = w.world.CreateObject("TrailerButton");
  // Kept off until the type and lamp are set, so that enabling it runs the refresh as a trailer
  // button. That refresh and the one on a car change must leave the trailer attached.
  o.SetActive(false);
  auto& button = o.AddComponent<VEKO_UI_DashboardButton>();
  button.buttonType = VEKO_UI_DashboardButton::ButtonType::TrailAttachDetach;
  button.imageOn.Reset(&w.world.CreateObject("Lamp"));
  o.SetActive(true);                      // refresh on enabling
  VEKO_Events::Event_OnVehicleChanged();  // and on a car change
  EXPECT_EQ(trailer.attachedVehicle.get(), car);

  engine::PointerEventData click;
  button.OnPointerClick(click);
  EXPECT_EQ(trailer.attachedVehicle.get(), nullptr);
}

TEST_F(DashboardTest, GearSliderSendsEachNewPosition) {
  std::vector<VEKO_Gearbox::SemiAutomaticDNRPGear> seen;
  auto id =
      VEKO_InputManager::OnAutomaticGear.Subscribe([&](VEKO_Gearbox::SemiAutomaticDNRPGear g) { seen.push_back(g); });
  auto& o = w.world.CreateObject("Slider");
  auto& slider = o.AddComponent<engine::Slider>();
  slider.SetMaxValue(3);
  slider.SetWholeNumbers(true);
  o.AddComponent<VEKO_UI_DashboardSlider>();
  // Lets the slider component take up the starting position; nothing is sent for it, as the
  // expected list begins with R.
  Frames(1);
  slider.SetValue(2);
  // Position 2 is held for two frames but must be sent once, so R appears a single time before P.
  Frames(2);
  slider.SetValue(3);
  Frames(1);
  EXPECT_EQ(seen, (std::vector<VEKO_Gearbox::SemiAutomaticDNRPGear>{VEKO_Gearbox::SemiAutomaticDNRPGear::R,
                                                                    VEKO_Gearbox::SemiAutomaticDNRPGear::P}));
  // The handler holds a reference to the local list and the event outlives this test, so leaving
  // it subscribed would let a later gear change write to a dead list.
  VEKO_InputManager::OnAutomaticGear.Unsubscribe(id);
}

TEST_F(DashboardTest, InformerShowsForThreeSecondsAndASecondTextRestartsTheClock) {
  auto& o = w.world.CreateObject("Informer");
  // The group is a child of the informer's object, so hiding it leaves the informer itself active
  // and able to show the next text.
  auto& group = o.CreateChild("Group").AddComponent<engine::CanvasGroup>();
  auto& text = group.sceneObject().CreateChild("Text").AddComponent<engine::Text>();
  auto& informer = o.AddComponent<VEKO_UI_Informer>();
  informer.informerText.Reset(&text);
  informer.cGroup.Reset(&group);
  VEKO_Events::Event_OnVEKOUIInformer("Shifted Up");
  Frames(100);  // 2 s
  VEKO_Events::Event_OnVEKOUIInformer("Shifted Down");
  Frames(100);
  EXPECT_TRUE(group.sceneObject().activeSelf());
  EXPECT_EQ(text.text, "Shifted Down");
  // The first text alone would have ended at 3 s, yet the group was still up at 4 s. These 55
  // frames bring the second text to 3.1 s, just past its own limit.
  Frames(55);
  EXPECT_FALSE(group.sceneObject().activeSelf());
}

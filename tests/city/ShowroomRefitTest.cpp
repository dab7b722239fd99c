/*
 * Follows a car's customization from button clicks to stored JSON and back onto a newly spawned
 * car. A click on an unpaid paint changes the visible car but not its loadout; after the purchase
 * key is stored as 1, the same click also reaches the loadout. Showroom shares the world, the
 * current car and its save key between the steps, so Spawn has to run before Choice, Buy or
 * BodyColor.
 */
#include <gtest/gtest.h>

#include "../vehicle/VekoTestCar.h"
#include "city/UI/NAVO_UI_PurchaseItem.h"
#include "engine/core/JsonParse.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/UI/VEKO_UI_Color.h"
#include "vehicle/UI/VEKO_UI_CustomizationSlider.h"
#include "vehicle/UI/VEKO_UI_Upgrade.h"
#include "vehicle/UI/VEKO_UI_Wheel.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_WheelManager.h"
#include "vehicle/Vehicle/VEKO_Engine.h"

using namespace veko_test;

namespace {

// The menu showroom's refit screen reduced to its widgets, driving the shown catalogue car.
struct Showroom {
  VekoWorld t;
  VEKO_CarController* car = nullptr;
  // Serves twice: alone it is the store key of the loadout, and with a suffix such as PaintRed it
  // is the key of one purchase.
  std::string key;

  VEKO_CarController* Spawn() {
    auto tmpl = engine::Assets::Template("city/NAVO_Hatchback");
    EXPECT_TRUE(tmpl);
    car = VEKO::SpawnVEK(*tmpl, {0, 0.3f, 0}, engine::Quaternion::identity(), true, false, false);
    key = car->Customizer()->saveFileName;
    t.Frames(2);
    return car;
  }
  // A choice button whose buy button carries a price tag for `saveKey`.
  template <class W>
  W& Choice(const std::string& name, const std::string& saveKey, int price) {
    auto& obj = t.world.CreateObject(name);
    W& w = obj.AddComponent<W>();
    auto& buy = obj.CreateChild("Buy");
    auto& tag = buy.AddComponent<NAVO_UI_PurchaseItem>();
    // The tag's key is built exactly as Buy builds it; if the two differed, a purchase would not
    // be recognised on the next click.
    tag.item = NAVO_CartItem(NAVO_CartItem::CartItemType::Paint, key + saveKey, name, price);
    w.buyButton.Reset(&buy);
    return w;
  }
  // What the cart purchase does for a paid item: the key stored as 1 and the loadout saved as it stands.
  void Buy(const std::string& saveKey) {
    engine::KeyValueStore::Shared().SetInt(key + saveKey, 1);
    car->Customizer()->Save();
  }
  engine::Color BodyColor() {
    auto* body = car->sceneObject().Find("Body")->GetComponent<engine::MeshRenderer>();
    // Reads the colour on the live material rather than the loadout, so it shows previews too.
    return body->materials()[0]->GetColor("_Color");
  }
};

}  // namespace

TEST(ShowroomRefit, BoughtChoicesAreStoredInTheLoadoutsFormAndComeBackOnTheNextCar) {
  Showroom s;
  s.Spawn();
  // Taken before any upgrade, as the base for the torque expected after the relaunch.
  const float stockTorque = s.car->Engine()->maximumTorqueAsNM;
  const engine::Color stockColor = s.BodyColor();

  auto& red = s.Choice<VEKO_UI_Color>("Red", "PaintRed", 500);
  red.m_Color = {1, 0, 0, 1};
  auto& blue = s.Choice<VEKO_UI_Color>("Blue", "PaintBlue", 500);
  blue.m_Color = {0, 0, 1, 1};
  auto& wheel = s.Choice<VEKO_UI_Wheel>("Wheel1", "Wheel1", 900);
  wheel.wheelIndex = 1;
  auto& engineButton = s.t.world.CreateObject("Engine").AddComponent<VEKO_UI_Upgrade>();
  auto& sliderObj = s.t.world.CreateObject("CamberFront");
  // The object stays inactive until the slider has its range and both components exist, so they
  // are first enabled fully set up.
  sliderObj.SetActive(false);
  auto& slider = sliderObj.AddComponent<engine::Slider>();
  slider.SetMinValue(-5);
  slider.SetMaxValue(5);
  auto& camber = sliderObj.AddComponent<VEKO_UI_CustomizationSlider>();
  sliderObj.SetActive(true);

  red.OnClick();  // not owned yet: a preview
  EXPECT_EQ(s.BodyColor(), (engine::Color{1, 0, 0, 1}));
  EXPECT_TRUE(VEKO_CustomizationLoadout::IsStockPaint(s.car->Customizer()->GetLoadout()->paint));
  s.Buy("PaintRed");
  red.OnClick();
  wheel.OnClick();
  // As with the paint, the key is stored between two clicks, so the second click acts on an owned
  // wheel.
  s.Buy("Wheel1");
  wheel.OnClick();
  // Each click raises the engine by one level, from 0 to 2.
  engineButton.OnClick();
  engineButton.OnClick();
  // Set without notifying, so the direct OnSlider call is what carries -2 to the car.
  slider.SetValueWithoutNotify(-2);
  camber.OnSlider();
  blue.OnClick();  // previewed, never bought
  EXPECT_EQ(s.BodyColor(), (engine::Color{0, 0, 1, 1}));
  // The car is showing blue here while the loadout still holds red, so this save proves that a
  // preview is not written.
  s.car->Customizer()->Save();

  engine::Json stored;
  std::string error;
  ASSERT_TRUE(engine::TryParseJson(engine::KeyValueStore::Shared().GetString(s.key), stored, error)) << error;
  // Comparing the dumped text also pins the order of the channels and the way the numbers are
  // written.
  EXPECT_EQ(stored["paint"].dump(), R"({"r":1.0,"g":0.0,"b":0.0,"a":1.0})");
  EXPECT_EQ(stored["wheel"], 1);
  EXPECT_EQ(stored["engineLevel"], 2);
  EXPECT_EQ(stored["handlingLevel"], 0);
  EXPECT_EQ(stored["spoiler"], -1);
  EXPECT_EQ(stored["decalIndexFront"], -1);
  EXPECT_EQ(stored["neonIndex"], -1);
  EXPECT_EQ(stored["customizationData"]["cambersFront"], -2);

  // The next spawn of the car (the game's relaunch path) loads and applies what was stored.
  s.t.world.DestroyImmediate(&s.car->sceneObject());
  // Spawn also replaces s.car, so BodyColor reads the new car from here on.
  VEKO_CarController* again = s.Spawn();
  // Load comes first, since Initialize applies the loadout that Load has read.
  again->Customizer()->Load();
  again->Customizer()->Initialize();
  s.t.Frames(1);
  // Level 2 of 5 earns two fifths of the 0.2 gain: 1 + 0.2 * 2 / 5 = 1.08 times the stock torque.
  EXPECT_FLOAT_EQ(again->Engine()->maximumTorqueAsNM, stockTorque * (1 + 0.2f * 2 / 5));
  EXPECT_EQ(s.BodyColor(), (engine::Color{1, 0, 0, 1}));
  EXPECT_NE(stockColor, s.BodyColor());
  EXPECT_EQ(again->Customizer()->WheelManager()->wheelIndex, 1);
  // Each matching child adds 1, so the total shows a wheel left without its copy as well as a copy
  // too many.
  int copies = 0;
  for (const auto& w : again->AllWheelColliders())
    for (const auto& c : w->wheelModel->sceneObject().children())
      copies += c->name() == VEKO_VehicleUpgrade_WheelManager::kCopyName;
  EXPECT_EQ(copies, 4);
  EXPECT_FLOAT_EQ(again->FrontAxle()->leftWheelCollider->camber, -2);
}

/*
 * Checks the helpers that hang on cars or stand in the world: health bar, engine smoke, arrow,
 * minimap parts, lens flare and repair station. Bars and smoke are copied from templates named in
 * the shared settings, so the first test verifies those templates and a later one swaps in bad
 * names. Most tests set a car's damage or a position, run a frame and read what the helper shows.
 * The flare formula is tested as a plain function first and then through its component in a world
 * of its own.
 */
#include <cmath>

#include "CityTest.h"
#include "city/AI/NAVO_AI_Cop.h"
#include "city/Base/NAVO_TemplateCopy.h"
#include "city/Cameras/NAVO_Minimap_Camera.h"
#include "city/Misc/NAVO_ArrowIndicator.h"
#include "city/Misc/NAVO_EngineSmoke.h"
#include "city/Misc/NAVO_HealthBar.h"
#include "city/Misc/NAVO_LensFlare.h"
#include "city/Misc/NAVO_MinimapItem.h"
#include "city/Misc/NAVO_RepairStation.h"
#include "city/Player/NAVO_Player.h"
#include "city/UI/NAVO_UI_Informer.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "vehicle/Others/VEKO_Damage.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

class NAVO_WorldIndicatorsTest : public city_test::CityTest {
 protected:
  // The settings outlive a test, so the names one test replaces are put back here; a destructor
  // does this even after a fatal assertion ended the test early.
  ~NAVO_WorldIndicatorsTest() override {
    Settings().healthBar = barBackup;
    Settings().engineSmoke = smokeBackup;
  }
  // The car controller is added before the cop component. The odd position keeps an offset from
  // the car distinguishable from an offset from the origin.
  NAVO_AI_Cop& Cop() {
    engine::SceneObject& o = world.CreateObject("Cop");
    o.transform().SetPosition({4, 0.5f, -2});
    o.AddComponent<VEKO_CarController>();
    return o.AddComponent<NAVO_AI_Cop>();
  }
  static bool Near(engine::Vector3 a, engine::Vector3 b, float tol = 1e-3f) { return (a - b).magnitude() < tol; }
  // Copied while the fixture is constructed, before a test body can change the settings.
  std::string barBackup = Settings().healthBar, smokeBackup = Settings().engineSmoke;
};

TEST_F(NAVO_WorldIndicatorsTest, SettingsNameTemplatesThatCarryTheirComponents) {
  engine::SceneObject& holder = world.CreateObject("Holder");
  const NAVO_Settings& s = Settings();
  // A null result would mean the template is absent or lacks the wanted component.
  EXPECT_NE(NAVO_CopyTemplate<NAVO_ArrowIndicator>(s.arrowForPlayer, holder), nullptr);
  for (const std::string* icon :
       {&s.minimapIconForPlayerVehicle, &s.minimapIconForOpponentVehicle, &s.minimapIconForPoliceVehicle})
    EXPECT_NE(NAVO_CopyTemplate<NAVO_MinimapItem>(*icon, holder), nullptr) << *icon;
  NAVO_Minimap_Camera* map = NAVO_CopyTemplate<NAVO_Minimap_Camera>(s.minimapCamera, holder);
  ASSERT_NE(map, nullptr);
  ASSERT_NE(map->Cam(), nullptr);
  // The minimap has to draw into a texture rather than straight to the screen.
  EXPECT_NE(map->Cam()->targetTexture, nullptr);
  NAVO_HealthBar* bar = NAVO_CopyTemplate<NAVO_HealthBar>(s.healthBar, holder);
  ASSERT_NE(bar, nullptr);
  auto* canvas = bar->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->renderMode, engine::Canvas::RenderMode::WorldSpace);
  EXPECT_NE(bar->DamageSlider(), nullptr);
  NAVO_EngineSmoke* smoke = NAVO_CopyTemplate<NAVO_EngineSmoke>(s.engineSmoke, holder);
  ASSERT_NE(smoke, nullptr);
  EXPECT_TRUE(smoke->engineSmokeParticle);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, ""));
}

TEST_F(NAVO_WorldIndicatorsTest, HealthBarShowsTheHealthLeftAboveItsCarTurnedToTheCamera) {
  engine::SceneObject& camObj = world.CreateObject("Main");
  camObj.SetTag("MainCamera");
  camObj.AddComponent<engine::Camera>();
  camObj.transform().SetRotation(engine::Quaternion::Euler(20, 135, 0));
  NAVO_AI_Cop& cop = Cop();
  NAVO_HealthBar* bar = cop.HealthBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->DamageSlider(), nullptr);
  struct Case {
    float damage, shown;
  };
  // The bar shows 1 - damage / 100, so 25 gives 0.75. Damage of 150 would give -0.5 and must show
  // 0.
  for (const Case& c : {Case{0, 1}, Case{25, 0.75f}, Case{100, 0}, Case{150, 0}}) {
    cop.damage = c.damage;
    Frames(1);
    EXPECT_FLOAT_EQ(bar->DamageSlider()->value(), c.shown) << c.damage;
  }
  EXPECT_TRUE(Near(bar->transform().position(), cop.transform().position() + engine::Vector3{0, 1.5f, 0}));
  // A rotation and its negated quaternion are the same turn, so the size of the dot product is
  // compared, not its sign.
  EXPECT_GT(std::fabs(engine::Quaternion::Dot(bar->transform().rotation(), camObj.transform().rotation())), 0.9999f);

  // A bar that belongs to no vehicle empties and hides its slider.
  auto lone = engine::Assets::Template(Settings().healthBar);
  ASSERT_NE(lone, nullptr);
  // Instantiated without a parent, so there is no vehicle above it to read damage from.
  NAVO_HealthBar* stray = world.Instantiate(*lone)->GetComponent<NAVO_HealthBar>();
  Frames(1);
  EXPECT_FALSE(stray->DamageSlider()->sceneObject().activeSelf());
  EXPECT_EQ(stray->DamageSlider()->value(), 0);
}

TEST_F(NAVO_WorldIndicatorsTest, EngineSmokeStartsAboveTheDamageLimitAndThickensWithDamage) {
  NAVO_AI_Cop& cop = Cop();
  NAVO_EngineSmoke* smoke = cop.EngineSmoke();
  ASSERT_NE(smoke, nullptr);
  engine::ParticleSystem* ps = smoke->engineSmokeParticle.get();
  ASSERT_NE(ps, nullptr);
  struct Case {
    float damage;
    bool on;
    float rate;
  };
  // Smoke needs damage above 60; 60 itself is still off. The rates fit a line from 10 at no damage
  // to 100 at full damage: 10 + 90 x 0.601 = 64.09.
  for (const Case& c : {Case{0, false, 0}, Case{60, false, 0}, Case{60.1f, true, 64.09f}, Case{100, true, 100}}) {
    cop.damage = c.damage;
    Frames(1);
    EXPECT_EQ(ps->emission.enabled, c.on) << c.damage;
    // The rate is left unchecked while the emission is off, as it has no visible effect then.
    if (c.on) {
      EXPECT_NEAR(ps->emission.rateOverTime, c.rate, 0.01f) << c.damage;
    }
  }
  EXPECT_TRUE(Near(smoke->transform().localPosition(), {0, 0, 1.8f}));
  // Without a vehicle the rate is the maximum, and the smoke stays off.
  auto& lone = world.CreateObject("Lone").AddComponent<NAVO_EngineSmoke>();
  lone.Reset();
  // With no damage to scale by, EmissionRate falls back to the upper limit.
  EXPECT_EQ(lone.EmissionRate(), lone.maximumEmission);
}

TEST_F(NAVO_WorldIndicatorsTest, ArrowStaysAheadOfAndAboveItsRootAndTurnsToTheTarget) {
  engine::SceneObject& lens = world.CreateObject("Lens");
  // A yaw of 90 degrees makes the root face +x, so the arrow belongs at x = 10 + 5 and y = 2 +
  // 1.5.
  lens.transform().SetPositionAndRotation({10, 2, 0}, engine::Quaternion::Euler(0, 90, 0));
  auto& arrow = world.CreateObject("Arrow").AddComponent<NAVO_ArrowIndicator>();
  arrow.root.Reset(&lens.transform());
  Frames(1);
  EXPECT_TRUE(Near(arrow.transform().position(), {15, 3.5f, 0})) << "5 m ahead along +x, 1.5 m up";
  arrow.SetTarget({10, 2, 100});  // straight along +z from the root
  // The arrow turns gradually, so it gets three seconds to settle.
  Seconds(3);
  // The heading is measured from the root, not from the arrow: seen from x = 15 the target would
  // lie nearly 3 degrees off and miss this tolerance.
  EXPECT_NEAR(arrow.transform().eulerAngles().y, 0, 1.0f);
  const float pitch = arrow.transform().eulerAngles().x;
  // Euler angles run from 0 to 360, so an upward pitch of 350 is folded to 10 before it is held
  // against the 20 degree limit.
  EXPECT_LE(pitch > 180 ? 360 - pitch : pitch, 20.001f);
  EXPECT_NEAR(arrow.transform().eulerAngles().z, 0, 1e-3f);
  arrow.CleanTarget();
  EXPECT_EQ(arrow.target, engine::Vector3::zero());
}

TEST_F(NAVO_WorldIndicatorsTest, AMissingOrWrongTemplateIsSaidOnceAndPlacesNothing) {
  Settings().healthBar = "city/NAVO_NoSuchBar";
  auto bare = std::make_shared<engine::ObjectTemplate>();
  // A template that loads but lacks the smoke component, the second way a lookup can fail.
  bare->root = engine::Json::parse(R"({"name": "SmokeWithoutComponent"})");
  engine::Assets::Add<engine::ObjectTemplate>("test/NAVO_SmokeWithoutComponent", bare);
  Settings().engineSmoke = "test/NAVO_SmokeWithoutComponent";
  NAVO_AI_Cop& cop = Cop();
  // Counted after the cop exists, so that any object added by the failed lookups shows up.
  const size_t objects = world.ObjectCount();
  // Asking three times shows that a failure is remembered: the log must hold one line per
  // template.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(cop.HealthBar(), nullptr);
    EXPECT_EQ(cop.EngineSmoke(), nullptr);
  }
  // Gives pending destructions a frame to finish before the objects are counted again.
  Frames(1);
  EXPECT_EQ(world.ObjectCount(), objects);
  EXPECT_EQ(log.Count("Asset \"city/NAVO_NoSuchBar\" could not be loaded"), 1);
  EXPECT_EQ(log.Count("Template test/NAVO_SmokeWithoutComponent has no component"), 1);
}

TEST(NAVO_LensFlare, FlareFadesOffTheLightsAxisAndWithDistance) {
  struct Case {
    const char* name;
    engine::Vector3 camera;  ///< the light is at the origin facing +z
    float brightness;
  };
  const float d50 = 300;  // 50 degrees off the axis, 300 m away
  // On the axis the brightness is the full 1.5 at 5 m and at 5000 m alike; off the axis, angle and
  // distance both reduce it. With the camera at the lamp there is no direction to measure, and the
  // full value is expected.
  const Case cases[] = {
      {"straight ahead, near", {0, 0, 5}, 1.5f},
      {"straight ahead, far", {0, 0, 5000}, 1.5f},
      {"50 degrees at 300 m",
       {d50 * std::sin(50 * engine::Mathf::Deg2Rad), 0, d50 * std::cos(50 * engine::Mathf::Deg2Rad)},
       0.125f},
      {"at 100 degrees it is off",
       {std::sin(100 * engine::Mathf::Deg2Rad), 0, std::cos(100 * engine::Mathf::Deg2Rad)},
       0},
      {"at the lamp itself", {0, 0, 0}, 1.5f},
  };
  for (const Case& k : cases)
    EXPECT_NEAR(navo_flare::Brightness({}, {0, 0, 1}, k.camera, 1.5f), k.brightness, 1e-3f) << k.name;
  // Behind the light the formula goes negative: the flare is clamped off, or kept whole without the angle.
  EXPECT_LT(navo_flare::Brightness({}, {0, 0, 1}, {0, 0, -10}, 1.5f), 0);
  engine::World world;
  engine::SceneObject& camObj = world.CreateObject("Main");
  camObj.SetTag("MainCamera");
  camObj.AddComponent<engine::Camera>();
  // The lamp stays at the origin facing +z, so this camera is directly behind it.
  camObj.transform().SetPosition({0, 0, -10});
  engine::SceneObject& lamp = world.CreateObject("Lamp");
  auto& light = lamp.AddComponent<engine::Light>();
  light.intensity = 2;
  auto& flare = lamp.AddComponent<engine::LensFlareComponent>();
  auto& dim = lamp.AddComponent<NAVO_LensFlare>();
  world.Run(1, 0.02f);
  // The raw formula is negative here, and the component has to write 0 instead.
  EXPECT_EQ(flare.intensity, 0);
  EXPECT_FALSE(flare.attenuationByLightShape);
  // Without the angle the flare takes the light's own intensity, 2, even from behind.
  dim.useCameraAngle = false;
  world.Run(1, 0.02f);
  EXPECT_EQ(flare.intensity, 2);
}

TEST_F(NAVO_WorldIndicatorsTest, RepairStationRepairsADamagedPlayerCarOncePerEntry) {
  NAVO_GameplayManager& gm = MakeGameplay();
  Seconds(0.3f);
  ASSERT_TRUE(gm.player);
  VEKO_CarController* car = gm.player->CarController();
  ASSERT_NE(car, nullptr);
  VEKO_Damage* damage = car->Damage();
  ASSERT_NE(damage, nullptr);
  // Trigger events are raised by hand with this collider, so the car does not have to drive in.
  engine::Collider& body = *gm.player->GetComponentInChildren<engine::Collider>();
  auto& station = world.CreateObject("RepairStation").AddComponent<NAVO_RepairStation>();

  station.OnTriggerEnter(body);  // undamaged: nothing
  EXPECT_FALSE(damage->repairNow);
  EXPECT_EQ(informer->text, "");

  gm.player->damage = 40;
  station.OnTriggerEnter(body);
  EXPECT_TRUE(damage->repairNow);
  EXPECT_FALSE(damage->repaired);
  // The player's damage is cleared at once, while the car body's repair has just been requested.
  EXPECT_EQ(gm.player->damage, 0);
  EXPECT_EQ(informer->text, "Repaired!");
  // Emptied so that a second message would be noticed.
  informer->text.clear();
  station.OnTriggerEnter(body);  // the car's next collider: already repaired
  EXPECT_EQ(informer->text, "");
  // Leaving ends the request and marks the body as repaired.
  station.OnTriggerExit(body);
  EXPECT_FALSE(damage->repairNow);
  EXPECT_TRUE(damage->repaired);
}

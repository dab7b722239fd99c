// The car's lights, the police light bar and the interior dashboard.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "../VekoTestCar.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlareComponent.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "vehicle/Others/VEKO_Light.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Others/VEKO_PoliceLights.h"
#include "vehicle/Others/VEKO_Visual_Dashboard.h"

using namespace veko_test;
using T = VEKO_Light::LightType;

namespace {

struct LitCar {
  VekoWorld t;
  VEKO_CarController* car = nullptr;
  VEKO_Lights* lights = nullptr;
  LitCar() {
    car = &MakeHub(t.world, "Car");
    lights = &AddPart<VEKO_Lights>(car->sceneObject(), "Lights");
  }
  VEKO_Light& Add(T type, const std::string& name) {
    auto& obj = lights->sceneObject().CreateChild(name);
    obj.SetActive(false);
    obj.AddComponent<engine::Light>().intensity = 0;
    auto& l = obj.AddComponent<VEKO_Light>();
    l.lightType = type;
    obj.SetActive(true);
    return l;
  }
};

// Gives the lamp one mesh of one material to glow through.
engine::MeshRenderer& GlowThroughOneMesh(VEKO_Light& light) {
  auto& lamp = light.sceneObject().CreateChild("Lamp");
  lamp.AddComponent<engine::MeshFilter>();
  auto& r = lamp.AddComponent<engine::MeshRenderer>();
  r.SetMaterials({std::make_shared<engine::Material>()});
  light.emissiveRenderer.Reset(&r);
  return r;
}

}  // namespace

TEST(VehicleLights, TypesKeepTheirStoredNumbers) {
  const T order[] = {T::Headlight_LowBeam, T::Headlight_HighBeam, T::Brakelight,         T::Taillight,
                     T::Reverselight,      T::IndicatorLeftLight, T::IndicatorRightLight};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(static_cast<int>(order[i]), i);
}

TEST(VehicleLights, TargetsFollowTheSwitches) {
  LitCar c;
  VEKO_Lights& s = *c.lights;
  VEKO_Light& brake = c.Add(T::Brakelight, "Brake");
  VEKO_Light& high = c.Add(T::Headlight_HighBeam, "High");
  brake.intensity = 2;
  // Without a tail light the brake light glows at 0.3 with the low beams and rises to full when braking.
  s.lowBeamHeadlights = true;
  EXPECT_NEAR(brake.TargetIntensity(s), 0.3f, 1e-6f);
  s.brakeLights = true;
  EXPECT_NEAR(brake.TargetIntensity(s), 2, 1e-6f);
  c.Add(T::Taillight, "Tail");
  EXPECT_TRUE(s.tailLightFound);
  s.brakeLights = false;
  EXPECT_EQ(brake.TargetIntensity(s), 0);
  // High beams with the low-beam rule stay dark without the low beams.
  s.highBeamHeadlights = true;
  s.highBeamWithLowBeamOnly = true;
  s.lowBeamHeadlights = false;
  EXPECT_EQ(high.TargetIntensity(s), 0);
  s.lowBeamHeadlights = true;
  EXPECT_EQ(high.TargetIntensity(s), 1);
  EXPECT_EQ(s.Headlights().size(), 1u);
  EXPECT_EQ(s.Brakelights().size(), 2u);
}

TEST(VehicleLights, IndicatorsBlinkWithAOneSecondPeriod) {
  LitCar c;
  VEKO_Light& left = c.Add(T::IndicatorLeftLight, "Left");
  VEKO_Light& right = c.Add(T::IndicatorRightLight, "Right");
  c.lights->indicatorsAll = true;
  int litFrames = 0, inPhase = 0;
  for (int i = 0; i < 100; ++i) {  // 2 s
    c.t.Frames(1);
    bool l = left.LightSource()->intensity > 0.5f, r = right.LightSource()->intensity > 0.5f;
    litFrames += l;
    inPhase += l == r;
  }
  EXPECT_NEAR(litFrames, 50, 2);
  EXPECT_EQ(inPhase, 100);
  c.lights->indicatorsAll = false;
  c.t.Frames(1);
  EXPECT_EQ(c.lights->indicatorTimer, 0);
}

TEST(VehicleLights, DamageBreaksAndTheBrokenLightFadesOut) {
  LitCar c;
  VEKO_Light& low = c.Add(T::Headlight_LowBeam, "Low");
  c.lights->lowBeamHeadlights = true;
  c.t.Frames(1);
  EXPECT_NEAR(low.LightSource()->intensity, 1, 1e-5f);
  low.OnCollision(3.2f);  // strength 36
  EXPECT_FALSE(low.broken);
  low.OnCollision(0.05f);  // 35: at the break point
  EXPECT_TRUE(low.broken);
  c.t.Frames(1, 0.005f);  // fade factor 0.25
  EXPECT_NEAR(low.LightSource()->intensity, 0.75f, 1e-4f);
  low.OnRepair();
  EXPECT_FALSE(low.broken);
  EXPECT_EQ(low.strength, 100);
  low.SetEnabled(false);
  low.OnCollision(100);
  EXPECT_FALSE(low.broken);
}

TEST(VehicleLights, GlowIsRangeCheckedAndFlareNeverNegative) {
  LitCar c;
  VEKO_Light& low = c.Add(T::Headlight_LowBeam, "Low");
  engine::MeshRenderer& r = GlowThroughOneMesh(low);
  low.emissiveColor = {1, 0.5f, 0, 1};
  low.emissiveMaterialIndex = 3;  // outside the one-material list
  c.lights->lowBeamHeadlights = true;
  c.t.Frames(2);
  EXPECT_FALSE(r.MaterialInstance(0)->IsKeywordEnabled("_EMISSION"));
  low.emissiveMaterialIndex = 0;
  low.cachedEmissiveMaterial.reset();
  c.t.Frames(1);
  EXPECT_TRUE(r.MaterialInstance(0)->IsKeywordEnabled("_EMISSION"));
  EXPECT_NEAR(r.MaterialInstance(0)->GetColor("_EmissionColor").g, 0.5f, 1e-5f);
  // A lamp holding its brightness still takes a new glow colour.
  c.t.Frames(30);
  low.emissiveColor = {0, 0.25f, 1, 1};
  c.t.Frames(1);
  EXPECT_NEAR(r.MaterialInstance(0)->GetColor("_EmissionColor").b, 1, 1e-5f);
  EXPECT_NEAR(r.MaterialInstance(0)->GetColor("_EmissionColor").g, 0.25f, 1e-5f);

  auto& flare = low.sceneObject().AddComponent<engine::LensFlareComponent>();
  low.lensFlare.Reset(&flare);
  auto& camObj = c.t.world.CreateObject("Camera");
  low.mainCamera.Reset(&camObj.AddComponent<engine::Camera>());
  struct Case {
    engine::Vector3 at;
    float brightness;
  };
  // In front on the axis: the full flare at any distance; far off axis: none; at the lamp: finite.
  for (Case k : {Case{{0, 0, 40}, 1.5f}, Case{{0, 0, -40}, 0}, Case{{0, 0, 0}, 1.5f}}) {
    camObj.transform().SetPosition(low.transform().position() + k.at);
    low.LensFlare_SRP();
    EXPECT_TRUE(std::isfinite(low.finalFlareBrightness));
    EXPECT_NEAR(low.finalFlareBrightness, k.brightness, 1e-4f);
    EXPECT_GE(flare.intensity, 0);
  }
}

// A lamp that holds its brightness does nothing more each frame, yet wakes for whatever changes its aim or
// takes away a part of it.
TEST(VehicleLights, ALampAtRestWakesForEveryChange) {
  LitCar c;
  VEKO_Light& low = c.Add(T::Headlight_LowBeam, "Low");
  engine::MeshRenderer& r = GlowThroughOneMesh(low);
  low.smoothness = 100;  // no fade: each change shows in one frame
  auto glow = [&] { return r.MaterialInstance(0)->GetColor("_EmissionColor").r; };
  c.lights->lowBeamHeadlights = true;
  c.t.Frames(10);
  ASSERT_EQ(low.LightSource()->intensity, 1);
  ASSERT_EQ(glow(), 1);
  low.Reload();  // the source put out from outside the frame
  c.t.Frames(1);
  EXPECT_EQ(low.LightSource()->intensity, 1);
  c.t.Frames(5);
  low.broken = true;  // as restored damage data sets it
  c.t.Frames(1);
  EXPECT_EQ(glow(), 0);
  low.broken = false;
  c.t.Frames(5);
  EXPECT_EQ(glow(), 1);
  low.lightRendererMode = engine::Light::RenderMode::ForcePixel;
  c.t.Frames(1);
  EXPECT_EQ(low.LightSource()->renderMode, engine::Light::RenderMode::ForcePixel);
  c.t.Frames(5);
  // Its light source goes: the lamp is dark from then on.
  c.t.world.DestroyImmediate(low.LightSource());
  c.t.Frames(1);
  EXPECT_EQ(glow(), 0);
}

// Red in even seconds, blue in odd ones, each flash one twentieth of a second in three.
TEST(PoliceLightBar, StrobePhase) {
  VekoWorld t;
  auto& car = MakeHub(t.world, "Police");
  auto& bar = AddPart<VEKO_PoliceLights>(car.sceneObject(), "Bar");
  auto& red = bar.sceneObject().CreateChild("Red").AddComponent<engine::Light>();
  auto& blue = bar.sceneObject().CreateChild("Blue").AddComponent<engine::Light>();
  red.intensity = blue.intensity = 0;
  bar.redLights = {engine::Ref<engine::Light>(&red), {}};
  bar.blueLights = {engine::Ref<engine::Light>(&blue)};
  bar.SetSiren(1);
  struct Step {
    double time;
    float red, blue;
  };
  // Times in the middle of their twentieth: 3.925 s (odd second, k = 0) lights blue; 4.075 s (even, k = 0)
  // lights red while blue stays lit; 4.125 s (k = 1) is dark; 4.225 s red again; 5.025 s (odd, k = 1) dark.
  for (Step s : {Step{3.925, 0, 1}, Step{4.075, 1, 1}, Step{4.125, 0, 0}, Step{4.225, 1, 0}, Step{5.025, 0, 0}}) {
    bar.Strobe(s.time, 0.02f);
    EXPECT_NEAR(red.intensity, s.red, 1e-6f) << s.time;
    EXPECT_NEAR(blue.intensity, s.blue, 1e-6f) << s.time;
  }
  bar.Strobe(5.125, 0.02f);  // blue lit
  bar.SetSiren(0);
  bar.Strobe(5.2, 0.005f);
  EXPECT_NEAR(blue.intensity, 0.75f, 1e-5f);
}

TEST(InteriorDashboard, NeedleSteeringWheelAndLamps) {
  LitCar c;
  auto& addons = AddPart<VEKO_OtherAddons>(c.car->sceneObject(), "OtherAddons");
  auto& dash = AddPart<VEKO_Visual_Dashboard>(addons.sceneObject(), "Dashboard");
  auto& needle = dash.sceneObject().CreateChild("Needle");
  auto& wheel = dash.sceneObject().CreateChild("Wheel");  // at rest with all-zero angles
  auto& lamp = dash.sceneObject().CreateChild("Lamp").AddComponent<engine::Light>();
  dash.rPMDial.dial.Reset(&needle);
  dash.steeringWheel.Reset(&wheel.transform());
  dash.interiorLights.push_back({});
  dash.interiorLights[0].lightSource.Reset(&lamp);
  c.t.Frames(1);
  // 0.05 degrees per rpm: 7000 rpm turns the needle 350 degrees back (the same pose as 10 forward).
  dash.rPMDial.Update(7000);
  EXPECT_NEAR(engine::Quaternion::Angle(needle.transform().localRotation(), engine::Quaternion::identity()), 10, 0.01f);
  EXPECT_NEAR(needle.transform().localEulerAngles().z, 10, 0.01f);
  dash.rPMDial.Update(3000);
  EXPECT_NEAR(needle.transform().localEulerAngles().z, 210, 0.01f);
  // The rest rotation is taken once: the wheel settles at 3 x 10 degrees instead of winding on.
  c.car->steerAngle = 10;
  c.t.Frames(100);
  EXPECT_NEAR(engine::Quaternion::Angle(wheel.transform().localRotation(), engine::Quaternion::identity()), 30, 0.5f);
  // Settled needle and wheel: a turn from elsewhere or the same value on a moved needle is put right again.
  wheel.transform().SetLocalRotation(engine::Quaternion::identity());
  needle.transform().SetLocalRotation(engine::Quaternion::identity());
  dash.rPMDial.Update(3000);
  EXPECT_NEAR(needle.transform().localEulerAngles().z, 210, 0.01f);
  c.t.Frames(100);
  EXPECT_NEAR(engine::Quaternion::Angle(wheel.transform().localRotation(), engine::Quaternion::identity()), 30, 0.5f);
  c.car->steerAngle = -5;
  c.t.Frames(100);
  EXPECT_NEAR(engine::Quaternion::Angle(wheel.transform().localRotation(), engine::Quaternion::identity()), 15, 0.5f);
  // Interior lamps follow the low beams only.
  c.lights->highBeamHeadlights = true;
  c.t.Frames(1);
  EXPECT_EQ(lamp.intensity, 0);
  c.lights->lowBeamHeadlights = true;
  c.t.Frames(1);
  EXPECT_EQ(lamp.intensity, 1);
}

// A needle's pose is its rest rotation times the angle-axis turn of its value, to the bit, about each axis;
// the steering wheel's turn likewise.
TEST(InteriorDashboard, NeedleTurnsAboutEachAxisAsAnAngleAxisTurn) {
  LitCar c;
  auto& addons = AddPart<VEKO_OtherAddons>(c.car->sceneObject(), "OtherAddons");
  auto& dash = AddPart<VEKO_Visual_Dashboard>(addons.sceneObject(), "Dashboard");
  auto& needle = dash.sceneObject().CreateChild("Needle");
  auto& reference = dash.sceneObject().CreateChild("Reference");
  needle.transform().SetLocalRotation(engine::Quaternion::Euler(10, -20, 30));
  dash.rPMDial.dial.Reset(&needle);
  c.t.Frames(1);
  using Axis = VEKO_Visual_Dashboard::RotateAround;
  const std::pair<Axis, engine::Vector3> axes[] = {
      {Axis::X, engine::Vector3::right()}, {Axis::Y, engine::Vector3::up()}, {Axis::Z, engine::Vector3::forward()}};
  for (const auto& [around, axis] : axes)
    for (float value : {1234.5f, -37.25f, 0.0f, 7000.0f}) {
      dash.rPMDial.rotateAround = around;
      dash.rPMDial.sinceShown = 1;  // due for a turn
      dash.rPMDial.Update(value);
      reference.transform().SetLocalRotation(dash.rPMDial.dialDefaultRotation *
                                             engine::Quaternion::AngleAxis(-dash.rPMDial.multiplier * value, axis));
      const engine::Quaternion got = needle.transform().localRotation(), want = reference.transform().localRotation();
      EXPECT_EQ(std::memcmp(&got, &want, sizeof want), 0) << static_cast<int>(around) << " " << value;
    }
  // The steering wheel slerps towards its rest rotation turned the other way about its axis.
  auto& wheel = dash.sceneObject().CreateChild("Wheel");
  wheel.transform().SetLocalRotation(engine::Quaternion::Euler(-5, 15, 40));
  dash.steeringWheel.Reset(&wheel.transform());
  c.t.Frames(1);
  using WheelAxis = VEKO_Visual_Dashboard::SteeringWheelRotateAround;
  const std::pair<WheelAxis, engine::Vector3> wheelAxes[] = {{WheelAxis::XAxis, engine::Vector3::right()},
                                                             {WheelAxis::YAxis, engine::Vector3::up()},
                                                             {WheelAxis::ZAxis, engine::Vector3::forward()}};
  float steer = 4;
  for (const auto& [around, axis] : wheelAxes) {
    dash.steeringWheelRotateAround = around;
    c.car->steerAngle = steer += 3.5f;
    const engine::Quaternion from = wheel.transform().localRotation();
    c.t.Frames(1, 0.02f);
    const engine::Quaternion target =
        dash.steeringWheelDefaultRotation * engine::Quaternion::AngleAxis(steer * dash.steeringAngleMultiplier, -axis);
    reference.transform().SetLocalRotation(
        engine::Quaternion::Slerp(from, target, 0.02f * dash.steeringAngleSmoother * 3));
    const engine::Quaternion got = wheel.transform().localRotation(), want = reference.transform().localRotation();
    EXPECT_EQ(std::memcmp(&got, &want, sizeof want), 0) << static_cast<int>(around);
  }
}

// A needle handle pointed elsewhere turns the object it now names, also a new one in place of a destroyed needle.
TEST(InteriorDashboard, NeedleFollowsItsHandle) {
  LitCar c;
  auto& addons = AddPart<VEKO_OtherAddons>(c.car->sceneObject(), "OtherAddons");
  auto& dash = AddPart<VEKO_Visual_Dashboard>(addons.sceneObject(), "Dashboard");
  auto angle = [](engine::SceneObject& o) {
    return engine::Quaternion::Angle(o.transform().localRotation(), engine::Quaternion::identity());
  };
  auto& first = dash.sceneObject().CreateChild("First");
  auto* second = &dash.sceneObject().CreateChild("Second");
  dash.rPMDial.dial.Reset(&first);
  dash.rPMDial.Update(1000);
  dash.rPMDial.dial.Reset(second);
  dash.rPMDial.Update(2000);
  EXPECT_NEAR(angle(first), 50, 0.01f);
  EXPECT_NEAR(angle(*second), 100, 0.01f);
  c.t.world.Destroy(second);
  c.t.Frames(1);
  auto& third = dash.sceneObject().CreateChild("Third");
  dash.rPMDial.dial.Reset(&third);
  dash.rPMDial.Update(3000);
  EXPECT_NEAR(angle(third), 150, 0.01f);
  EXPECT_NEAR(angle(first), 50, 0.01f);
}

// Needles follow their value at most thirty times a second, except for a swing one frame shows, and always
// come to rest on the last value.
TEST(InteriorDashboard, NeedlesTurnAtTheRateAPlayerSees) {
  LitCar c;
  auto& addons = AddPart<VEKO_OtherAddons>(c.car->sceneObject(), "OtherAddons");
  auto& dash = AddPart<VEKO_Visual_Dashboard>(addons.sceneObject(), "Dashboard");
  auto& needle = dash.sceneObject().CreateChild("Needle");
  dash.rPMDial.dial.Reset(&needle);
  c.car->engineRPM = 1000;
  c.t.Frames(1);
  auto shown = [&] {
    return engine::Quaternion::Angle(needle.transform().localRotation(), engine::Quaternion::identity());
  };
  ASSERT_NEAR(shown(), 50, 0.01f);
  struct Frame {
    float rpm, dt, degrees;
  } frames[] = {
      {1010, 0.01f, 50},                       // half a degree 0.01 s after the last turn: not yet
      {1020, 0.01f, 50},   {1020, 0.02f, 51},  // 0.04 s since the last turn
      {1100, 0.01f, 55},                       // a four-degree swing shows at once
      {1100, 0.01f, 55},   {1102, 0.01f, 55},
      {1102, 0.01f, 55},   {1102, 0.02f, 55.1f},  // the last value, once its time has come
      {1102, 0.1f, 55.1f},
  };
  for (const Frame& f : frames) {
    c.car->engineRPM = f.rpm;
    c.t.Frames(1, f.dt);
    EXPECT_NEAR(shown(), f.degrees, 0.01f) << f.rpm << " after " << f.dt;
  }
}

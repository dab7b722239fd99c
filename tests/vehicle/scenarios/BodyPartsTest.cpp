// The cars' loose panels (hood, trunk lid, doors, bumpers) on the asphalt pad: they ride with the car through
// hard driving, a crash into a wall knocks some off onto the ground, and a repair puts them back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ScenarioPad.h"
#include "engine/physics/BoxCollider.h"
#include "vehicle/Others/VEKO_Damage.h"
#include "vehicle/Others/VEKO_DetachablePart.h"

using engine::Quaternion;
using engine::Vector3;
using veko_test::ScenarioPad;
using Motion = engine::ConfigurableJoint::Motion;

namespace {

struct Rest {
  VEKO_DetachablePart* part;
  Vector3 local;
  Quaternion rotation;
  Vector3 hinge;  // joint anchor, part space
};

std::vector<Rest> RestPoses(VEKO_CarController& car) {
  std::vector<Rest> out;
  for (VEKO_DetachablePart* p : car.sceneObject().GetComponentsInChildren<VEKO_DetachablePart>(true))
    out.push_back({p, p->transform().localPosition(), p->transform().localRotation(),
                   p->Joint() ? p->Joint()->anchor : Vector3::zero()});
  return out;
}

// Worst hinge-point distance from rest (m) and worst angle off rest (degrees) over the attached parts.
struct Drift {
  float offset = 0, angle = 0;
  bool finite = true;
  void Measure(VEKO_CarController& car, const std::vector<Rest>& rest) {
    const engine::Transform& root = car.transform();
    for (const Rest& r : rest) {
      const engine::Transform& t = r.part->transform();
      finite = finite && t.position().isFinite() && std::isfinite(t.rotation().w);
      if (r.part->detached) continue;
      const Vector3 hinge = root.InverseTransformPoint(t.TransformPoint(r.hinge));
      offset = std::max(offset, (hinge - (r.local + r.rotation * r.hinge)).magnitude());
      const Quaternion rel = Quaternion::Inverse(root.rotation()) * t.rotation();
      // A loose part may swing as far as its hinge allows.
      float allowed = 0;
      if (r.part->strength <= static_cast<float>(r.part->loosePoint))
        allowed = std::max(std::fabs(r.part->jointProperties.lowAngularXLimit.limit),
                           std::fabs(r.part->jointProperties.highAngularXLimit.limit));
      angle = std::max(angle, Quaternion::Angle(rel, r.rotation) - allowed);
    }
  }
};

class CarPanels : public ::testing::TestWithParam<std::string> {};

}  // namespace

// Fixed parts stay put; loosened ones swing on their hinges within the limits and stay on.
TEST_P(CarPanels, PartsRideWithTheCarThroughACourse) {
  for (bool loose : {false, true}) {
    SCOPED_TRACE(loose ? "loose" : "fixed");
    ScenarioPad pad(GetParam(), {});
    ASSERT_NE(pad.car, nullptr);
    std::vector<Rest> rest = RestPoses(*pad.car);
    ASSERT_EQ(rest.size(), 6u) << "hood, trunk, two doors, two bumpers";
    pad.Seconds(1.5f);
    if (loose)
      for (const Rest& r : rest) {
        r.part->strength = static_cast<float>(r.part->loosePoint);
        r.part->CheckJoint();
      }
    Drift drift;
    float top = 0;
    auto run = [&](float seconds, auto&& control) {
      for (float s = 0; s < seconds; s += pad.step()) {
        control();
        pad.Step();
        drift.Measure(*pad.car, rest);
        top = std::max(top, pad.ForwardKmh());
      }
    };
    // Accelerate to 80 km/h, brake hard, then a fast turn each way.
    for (float s = 0; s < 30 && pad.ForwardKmh() < 80; s += pad.step()) run(pad.step(), [&] { pad.Set(1, 0, 0, 0); });
    run(3, [&] { pad.Set(0, 1, 0, 0); });
    run(2, [&] { pad.Set(0.6f, 0, 0, 0); });
    run(2.5f, [&] { pad.Set(0.5f, 0, 1, 0); });
    run(2.5f, [&] { pad.Set(0.5f, 0, -1, 0); });
    std::printf("figure %s %s parts drift %.4f m %.3f deg, top %.1f km/h\n", GetParam().c_str(),
                loose ? "loose" : "fixed", drift.offset, drift.angle, top);
    EXPECT_GE(top, 80.0f);
    EXPECT_TRUE(drift.finite);
    EXPECT_LT(drift.offset, 0.03f);
    EXPECT_LT(drift.angle, loose ? 4.0f : 2.0f);
    for (const Rest& r : rest) EXPECT_FALSE(r.part->detached) << r.part->sceneObject().name();
  }
}

TEST_P(CarPanels, ACrashKnocksPartsOffAndARepairPutsThemBack) {
  ScenarioPad pad(GetParam(), {});
  ASSERT_NE(pad.car, nullptr);
  engine::SceneObject& wall = pad.t.world.CreateObject("Wall");
  wall.transform().SetPosition({0, 1.5f, 45});
  wall.AddComponent<engine::BoxCollider>().size = {30, 3, 2};
  std::vector<Rest> rest = RestPoses(*pad.car);
  ASSERT_FALSE(rest.empty());
  pad.Seconds(1.5f);
  // Two runs into the wall at about 60 km/h; between them the car is put back at the start (its panels
  // come along).
  for (int run = 0; run < 2; ++run) {
    if (run > 0) {
      pad.car->transform().SetPositionAndRotation({0, 0.6f, 0}, Quaternion::identity());
      pad.body().SetVelocity(Vector3::zero());
      pad.body().SetAngularVelocity(Vector3::zero());
      pad.Seconds(1);
    }
    for (float s = 0; s < 15 && pad.position().z < 41; s += pad.step()) {
      pad.Set(1, 0, 0, 0);
      pad.Step();
    }
    pad.Set(0, 1, 0, 0);
    pad.Seconds(2);
  }
  Drift drift;
  drift.Measure(*pad.car, rest);
  EXPECT_TRUE(drift.finite);
  int detached = 0, loose = 0;
  for (const Rest& r : rest) {
    VEKO_DetachablePart& p = *r.part;
    if (p.detached) {
      ++detached;
      EXPECT_EQ(p.transform().parent(), nullptr);
      EXPECT_LT(p.transform().position().y, 0.6f) << p.sceneObject().name() << " lies on the ground";
    } else if (p.strength <= static_cast<float>(p.loosePoint)) {
      ++loose;
    }
  }
  std::printf("figure %s crash: %d detached, %d loose\n", GetParam().c_str(), detached, loose);
  EXPECT_GT(detached, 0);

  VEKO_Damage* damage = pad.car->Damage();
  ASSERT_NE(damage, nullptr);
  damage->repaired = false;
  damage->repairNow = true;
  // The repair may run on the worker pool; a busy machine may be slow to run it.
  for (int i = 0; i < 2000 && !(damage->repaired && !damage->WorkerPassesPending()); ++i) {
    pad.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (const Rest& r : rest) {
    VEKO_DetachablePart& p = *r.part;
    SCOPED_TRACE(p.sceneObject().name());
    EXPECT_FALSE(p.detached);
    EXPECT_TRUE(p.sceneObject().activeSelf());
    EXPECT_EQ(p.transform().parent(), &pad.car->transform());
    EXPECT_FLOAT_EQ(p.strength, p.originalStrength);
    EXPECT_EQ(p.Joint()->angularXMotion, Motion::Locked);
  }
  // Back in place and riding along again.
  Drift after;
  for (float s = 0; s < 4; s += pad.step()) {
    pad.Set(s < 2 ? -1 : 0, s < 2 ? 0 : 1, 0, 0);
    pad.Step();
    after.Measure(*pad.car, rest);
  }
  EXPECT_TRUE(after.finite);
  EXPECT_LT(after.offset, 0.03f);
  EXPECT_LT(after.angle, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Templates, CarPanels, ::testing::Values("VEKO_Hatchback", "VEKO_SportsCoupe", "VEKO_SUV"));

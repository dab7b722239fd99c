// The wheel's visuals (model, blur mesh, caliper) against the world pose they are meant to take, on a real
// car driving with steer, offset, camber and caster, with and without scale above the wheels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "../VekoTestCar.h"
#include "engine/render/MeshRenderer.h"
#include "vehicle/Base/VEKO_Rotation.h"
#include "vehicle/Inputs/VEKO_Input.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Others/VEKO_Caliper.h"
#include "vehicle/Others/VEKO_WheelBlur.h"

using namespace veko_test;
using engine::Quaternion;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 got, Vector3 want, const std::string& what, float tolerance = 2e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

void ExpectSameTurn(Quaternion got, Quaternion want, const std::string& what) {
  EXPECT_LT(Quaternion::Angle(got, want), 0.02f) << what;
}

// A hatchback on the test ground, facing `facing`; null when the template is missing.
VEKO_CarController* HatchbackOnTestGround(VekoWorld& t, Quaternion facing) {
  t.LoadTestGround();
  auto tmpl = engine::Assets::Template("vehicles/VEKO_Hatchback");
  return tmpl ? VEKO::SpawnVEK(*tmpl, {0, 0.6f, 0}, facing, true, true, true) : nullptr;
}

// Its inputs held at a throttle and steer, past the player's input path.
VEKO_Input* HoldInputs(VEKO_CarController& car, float throttle, float steer) {
  VEKO_Input* in = car.Inputs();
  in->overrideExternalInputs = true;
  in->OverrideInputs(VEKO_Inputs(throttle, 0, steer, 0, 0, 0, {}));
  return in;
}

}  // namespace

TEST(WheelRotation, EulerOfSpinAndSteerIsTheGeneralEulerBitForBit) {
  const float angles[][2] = {{0, 0},      {12.5f, -30},  {-179.9f, 40}, {359.99f, 0.001f},
                             {90, -90},   {1e5f, 11},    {-7e4f, -3.3f}, {0, 180}};
  for (const auto& a : angles) {
    const Quaternion want = Quaternion::Euler(a[0], a[1], 0), got = veko::EulerXY(a[0], a[1]);
    EXPECT_EQ(got.x, want.x) << a[0] << " " << a[1];
    EXPECT_EQ(got.y, want.y) << a[0] << " " << a[1];
    EXPECT_EQ(got.z, want.z) << a[0] << " " << a[1];
    EXPECT_EQ(got.w, want.w) << a[0] << " " << a[1];
  }
  // The kept steer gives what EulerXY gives to the bit, following every change of angle (a zero's sign
  // included) and holding between them.
  veko::SteerTurn kept;
  const float steers[] = {0, -0.0f, 0, 11, 11, -0.0f, 40, 40, 0};
  for (const auto& a : angles)
    for (float steer : {a[1], steers[static_cast<size_t>(std::fabs(a[0])) % 9]})
      EXPECT_TRUE(veko::SameBits(kept.EulerXY(a[0], steer), veko::EulerXY(a[0], steer))) << a[0] << " " << steer;
  for (float steer : steers)
    EXPECT_TRUE(veko::SameBits(kept.EulerXY(33, steer), veko::EulerXY(33, steer))) << steer;
}

// The wheel's spin is kept within a turn; fmod's result must come out to the bit whichever way it is found,
// around each end of the first turn past either side (where -360 gives -0) and far beyond.
TEST(WheelRotation, SpinWrapIsFmodBitForBit) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> spins = {0.0f, -0.0f, 1e-30f, 359.99997f, 540, 719.99994f, 720.00006f, 1e5f, 3.4e38f, inf, -inf, nan};
  for (float edge : {360.0f, 720.0f, 1080.0f})
    for (float sign : {1.0f, -1.0f}) {
      float v = sign * edge;
      for (int i = 0; i < 40; ++i) v = std::nextafter(v, 0.0f);
      for (int i = 0; i < 80; ++i, v = std::nextafter(v, sign * 1e9f)) spins.push_back(v);
    }
  for (float v = -1500; v < 1500; v += 0.37f) spins.push_back(v);
  for (float spin : spins) {
    const float got = veko::WrapTurn(spin), want = std::fmod(spin, 360.0f);
    if (std::isnan(want)) EXPECT_TRUE(std::isnan(got)) << spin;
    else
      EXPECT_TRUE(veko::SameBits(got, want)) << spin << " gave " << got << ", fmod " << want;
  }
}

// The stability and aero parts read their rotation from the nearest turned transform above them; the forces
// they add must stay the same to the bit, so the value must be the one the part's own pose gives.
TEST(WheelRotation, WorldRotationSkipsUnturnedLevelsBitForBit) {
  struct Case {
    const char* name;
    Quaternion root, middle, leaf;
  };
  const Quaternion id = Quaternion::identity();
  const Case cases[] = {
      {"all unturned", id, id, id},
      {"turned root", Quaternion::Euler(3.5f, -127, 0.25f), id, id},
      {"turned middle", Quaternion::Euler(0, 33, 0), Quaternion::Euler(-11, 4, 70), id},
      {"turned leaf", Quaternion::Euler(10, 20, 30), id, Quaternion::Euler(0, -90, 5)},
      {"root with zero parts", Quaternion::Euler(0, 90, 0), id, id},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VekoWorld t;
    engine::SceneObject& root = t.world.CreateObject("Root");
    engine::SceneObject& middle = root.CreateChild("Middle");
    engine::SceneObject& leaf = middle.CreateChild("Leaf");
    root.transform().SetPositionAndRotation({4, 1, -2}, c.root);
    middle.transform().SetLocalPosition({0.5f, 0, 1});
    middle.transform().SetLocalRotation(c.middle);
    leaf.transform().SetLocalPosition({-0.7f, 0.2f, 0});
    leaf.transform().SetLocalRotation(c.leaf);
    for (engine::SceneObject* o : {&root, &middle, &leaf}) {
      const Quaternion want = o->transform().rotation();
      // Read after the pose is up to date and again after a move has made it stale.
      for (int pass = 0; pass < 2; ++pass) {
        const Quaternion got = veko::WorldRotation(o->transform());
        EXPECT_EQ(got.x, want.x) << o->name();
        EXPECT_EQ(got.y, want.y) << o->name();
        EXPECT_EQ(got.z, want.z) << o->name();
        EXPECT_EQ(got.w, want.w) << o->name();
        root.transform().SetPositionAndRotation({4, 1, -2}, c.root);
      }
    }
  }
}

TEST(WheelVisuals, ModelBlurAndCaliperTakeTheirWorldPose) {
  struct Case {
    const char* name;
    float offset, camber, caster;
    float axlesScale;  // scale on the axle holder: the wheels' own frames are no longer rigid
    float yaw;
    bool mountMoves = false;  // the axle holder and the blur's holder move while the car drives
    bool stops = false;       // braked to rest, then the visuals are pushed off their pose by someone else
    bool wheelMoves = false;  // one wheel alone is moved and turned on its axle while the car drives
    bool newPivots = false;   // every caliper is handed a pivot of someone else's making while driving
    bool holderRehung = false;  // the blur's holder is hung under a wheel, its local pose kept as it was
  };
  const Case cases[] = {
      {"plain", 0, 0, 0, 1, 0},
      {"offset camber caster", 0.05f, -3, 4, 1, 35},
      {"scaled axles", 0.04f, 2, -2, 1.25f, -60},
      {"mounts moved while driving", 0.03f, -2, 3, 1, 20, true},
      {"at rest, pushed off", 0.02f, 1, 0, 1, 10, false, true},
      {"one wheel moved on its axle", 0.02f, 1, 2, 1, -15, false, false, true},
      {"calipers handed new pivots", 0.01f, 0, 1, 1, 5, false, false, false, true},
      {"blur holder hung elsewhere in the car", 0.02f, 0, 0, 1, 25, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VekoWorld t;
    VEKO_CarController* car = HatchbackOnTestGround(t, Quaternion::Euler(0, c.yaw, 0));
    ASSERT_TRUE(car);
    if (c.axlesScale != 1)
      car->sceneObject().transform().Find("Axles")->SetLocalScale(Vector3::one() * c.axlesScale);
    auto wheels = car->sceneObject().GetComponentsInChildren<VEKO_WheelCollider>(false);
    ASSERT_EQ(wheels.size(), 4u);
    for (VEKO_WheelCollider* w : wheels) {
      w->offset = c.offset;
      w->camber = c.camber;
      w->caster = c.caster;
    }
    VEKO_Input* in = HoldInputs(*car, 0.6f, 0.5f);
    t.world.Run(80, 0.02f);  // rolling and turning, the suspension working
    if (c.mountMoves) {
      // Poses kept from earlier frames must not outlive a move of what the wheels and the blur hang from.
      engine::Transform* axles = car->sceneObject().transform().Find("Axles");
      axles->SetLocalPosition(axles->localPosition() + Vector3{0, 0.03f, 0.05f});
      axles->SetLocalScale(Vector3::one() * 1.1f);
      engine::Transform* blurHolder = car->sceneObject().GetComponentInChildren<VEKO_WheelBlur>()->transform().parent();
      blurHolder->SetLocalRotation(Quaternion::Euler(0, 7, 0));
      blurHolder->SetLocalPosition(blurHolder->localPosition() + Vector3{0.1f, 0, -0.2f});
      t.world.Run(2, 0.02f);
    }
    if (c.wheelMoves) {
      // The other wheels on the same axle and holder stand still: what is kept for them must not hide it.
      engine::Transform& moved = wheels[1]->transform();
      moved.SetLocalPosition(moved.localPosition() + Vector3{0.04f, 0.02f, -0.06f});
      moved.SetLocalRotation(Quaternion::Euler(0, 5, 0) * moved.localRotation());
      t.world.Run(2, 0.02f);
    }
    if (c.newPivots) {
      for (VEKO_Caliper* cal : car->sceneObject().GetComponentsInChildren<VEKO_Caliper>(false)) {
        engine::SceneObject& old = *cal->pivot;
        engine::SceneObject& fresh = old.parent()->CreateChild("Other pivot");
        cal->sceneObject().SetParent(&fresh, false);
        cal->pivot.Reset(&fresh);
        t.world.Destroy(&old);
      }
      t.world.Run(2, 0.02f);
    }

    if (c.holderRehung) {
      // Only the parent changes, not a bit of the local pose: what was kept of the holder's place must go.
      engine::SceneObject& holder = car->sceneObject().GetComponentInChildren<VEKO_WheelBlur>()->sceneObject();
      holder.SetParent(&car->sceneObject().transform().Find("Axles/Axle_F/Wheel_FL")->sceneObject(), false);
      t.world.Run(2, 0.02f);
    }

    auto* blur = car->sceneObject().GetComponentInChildren<VEKO_WheelBlur>();
    ASSERT_TRUE(blur);
    auto calipers = car->sceneObject().GetComponentsInChildren<VEKO_Caliper>(false);
    ASSERT_EQ(calipers.size(), 2u);
    const auto check = [&] {
      for (VEKO_WheelCollider* w : wheels) {
        engine::WheelCollider* wc = w->WheelCollider();
        engine::Transform* model = w->wheelModel.get();
        ASSERT_TRUE(wc && model);
        const std::string side = w->sceneObject().name();
        const Quaternion base = w->transform().rotation();
        const bool right = w->transform().localPosition().x >= 0;
        const Vector3 axle = base * Vector3::right();
        ExpectNear(model->position(), wc->hubPosition() + axle * (right ? -c.offset : c.offset), side + " model");
        Quaternion want = base * Quaternion::Euler(w->wheelRotation, wc->steerAngle, 0);
        want = Quaternion::AngleAxis(right ? c.camber : -c.camber, base * Vector3::forward()) * want;
        want = Quaternion::AngleAxis(right ? c.caster : -c.caster, axle) * want;
        ExpectSameTurn(model->rotation(), want, side + " model");
      }

      for (const VEKO_WheelBlur::Wheel& b : blur->blurWheels) {
        VEKO_WheelCollider* w = b.wheelCollider.get();
        ASSERT_TRUE(w && b.blurredWheel);
        const engine::Transform& root = *b.blurredWheel->transform().parent();
        const engine::Transform& holder = *root.parent();
        Vector3 local = holder.InverseTransformPoint(w->wheelModel->position());
        const float sideSign = local.x > 0 ? 1.0f : -1.0f;
        local += blur->offset * sideSign;
        const engine::Transform& body = car->transform();
        const Quaternion want = Quaternion::AngleAxis(sideSign * w->camber, body.forward()) * body.rotation() *
                                Quaternion::Euler(b.wheelRPM * blur->rotationSpeed, w->WheelCollider()->steerAngle, 0);
        ExpectNear(root.position(), holder.TransformPoint(local), w->sceneObject().name() + " blur");
        // Under a holder as made (unmoved on the car) the point is the car's own frame applied to the model's, to
        // the bit: what is drawn does not move by a rounding.
        if (!c.mountMoves && !c.holderRehung) {
          const Vector3 want =
              body.worldToLocalMatrix().MultiplyPoint3x4(w->wheelModel->position()) + blur->offset * sideSign;
          EXPECT_TRUE(veko::SameBits(root.localPosition(), want)) << w->sceneObject().name() << " blur";
        }
        ExpectSameTurn(root.rotation(), want, w->sceneObject().name() + " blur");
      }

      for (VEKO_Caliper* cal : calipers) {
        const engine::Transform& pivot = cal->pivot->transform();
        VEKO_WheelCollider* w = cal->wheelCollider.get();
        // The lift follows the pivot's up before this frame's turn, which may have moved it a hair since.
        ExpectNear(pivot.position(),
                   w->wheelModel->position() + pivot.up() * (w->WheelCollider()->suspensionDistance * 0.5f),
                   w->sceneObject().name() + " caliper", 1e-3f);
      }
    };
    // Every frame of a stretch, not one: poses kept from frame to frame must not drift from the computation.
    for (int frame = 0; frame < 6; ++frame) {
      SCOPED_TRACE(frame);
      check();
      t.world.Run(1, 0.02f);
    }
    if (c.stops) {
      in->OverrideInputs(VEKO_Inputs(0, 1, 0, 1, 0, 0, {}));
      t.world.Run(250, 0.02f);
      for (VEKO_WheelCollider* w : wheels) ASSERT_LT(std::fabs(w->WheelCollider()->rpm()), 1.0f);
      check();
      // A pose left alone at rest must still be put back when something else moved it.
      for (VEKO_WheelCollider* w : wheels) {
        w->wheelModel->SetLocalPosition(w->wheelModel->localPosition() + Vector3{0, 0.1f, 0});
        w->wheelModel->SetLocalRotation(Quaternion::Euler(0, 0, 30) * w->wheelModel->localRotation());
      }
      for (const VEKO_WheelBlur::Wheel& b : blur->blurWheels)
        b.blurredWheel->transform().parent()->SetLocalPosition(Vector3{0, 1, 0});
      for (VEKO_Caliper* cal : calipers) cal->pivot->transform().SetLocalPosition(Vector3{0, 1, 0});
      t.world.Run(1, 0.02f);
      check();
    }
  }
}

// The caliper's pivot turns by its wheel's caster, steer and camber on top of its default rotation, to the bit
// of what the general Euler gives, frame after frame while those angles change one at a time and hold.
TEST(WheelVisuals, CaliperTurnIsTheEulerOfItsAnglesBitForBit) {
  enum What { kCaster, kCamber, kSteerInput, kDefaultYaw, kPivotYaw };
  struct Change {
    int frame;
    What what;
    float value;
  };
  struct Case {
    const char* name;
    std::vector<Change> changes;
  };
  const Case cases[] = {
      {"steer sweeps, then holds", {{0, kCaster, 3}, {0, kCamber, -2}, {4, kSteerInput, -0.7f}}},
      {"caster and camber changed while steering",
       {{3, kCaster, 5}, {6, kCamber, -0.0f}, {9, kCamber, 2.5f}, {9, kCaster, -1}}},
      {"default rotation changed", {{0, kCaster, 2}, {5, kDefaultYaw, -20}}},
      {"pivot turned by someone else while the angles hold", {{0, kCamber, 1}, {6, kPivotYaw, 45}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VekoWorld t;
    VEKO_CarController* car = HatchbackOnTestGround(t, Quaternion::identity());
    ASSERT_TRUE(car);
    VEKO_Input* in = HoldInputs(*car, 0.5f, 0.4f);
    t.world.Run(20, 0.02f);
    auto calipers = car->sceneObject().GetComponentsInChildren<VEKO_Caliper>(false);
    ASSERT_EQ(calipers.size(), 2u);
    engine::SceneObject& scratch = t.world.CreateObject("Scratch");
    for (int frame = 0; frame < 14; ++frame) {
      SCOPED_TRACE(frame);
      for (const Change& ch : c.changes) {
        if (ch.frame != frame) continue;
        for (VEKO_Caliper* cal : calipers) {
          switch (ch.what) {
            case kCaster: cal->wheelCollider->caster = ch.value; break;
            case kCamber: cal->wheelCollider->camber = ch.value; break;
            case kSteerInput: in->OverrideInputs(VEKO_Inputs(0.5f, 0, ch.value, 0, 0, 0, {})); break;
            case kDefaultYaw: cal->defaultLocalRotation = Quaternion::Euler(10, ch.value, 5); break;
            case kPivotYaw: cal->pivot->transform().SetLocalRotation(Quaternion::Euler(0, ch.value, 0)); break;
          }
        }
      }
      t.world.Run(1, 0.02f);
      for (VEKO_Caliper* cal : calipers) {
        VEKO_WheelCollider& w = *cal->wheelCollider;
        const float side = w.transform().localPosition().x < 0 ? -1.0f : 1.0f;
        const Quaternion turn = Quaternion::Euler(side * w.caster, w.WheelCollider()->steerAngle, side * w.camber);
        scratch.transform().SetLocalRotation(cal->defaultLocalRotation * turn);
        EXPECT_TRUE(veko::SameBits(cal->pivot->transform().localRotation(), scratch.transform().localRotation()))
            << w.sceneObject().name();
      }
    }
  }
}

// The blur float lands in the renderer's own material every frame, wherever the entry sits in the material's
// float map and after that map was cleared, refilled or copied over from another material.
TEST(WheelVisuals, BlurIntensityReachesTheMaterialAfterItsFloatsChange) {
  struct Case {
    const char* name;
    void (*change)(engine::Material&);
  };
  const Case cases[] = {
      {"untouched", [](engine::Material&) {}},
      {"another float before it", [](engine::Material& m) { m.floats["_Aaa"] = 5; }},
      {"floats on both sides",
       [](engine::Material& m) {
         m.floats["_Aaa"] = 5;
         m.floats["_Zzz"] = 6;
       }},
      {"cleared and refilled with others",
       [](engine::Material& m) {
         m.floats.clear();
         m.floats["_Zzz"] = 6;
       }},
      {"copied over from another material",
       [](engine::Material& m) {
         engine::Material other;
         other.floats = {{"_Aaa", 5}, {"_BlurIntensity", 0.5f}, {"_Zzz", 6}};
         m.CopyPropertiesFrom(other);
       }},
      {"erased and put back",
       [](engine::Material& m) {
         m.floats.erase("_BlurIntensity");
         m.floats["_Zzz"] = 6;
         m.floats["_BlurIntensity"] = 0.25f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VekoWorld t;
    VEKO_CarController* car = HatchbackOnTestGround(t, Quaternion::identity());
    ASSERT_TRUE(car);
    HoldInputs(*car, 0.8f, 0);
    auto* blur = car->sceneObject().GetComponentInChildren<VEKO_WheelBlur>();
    ASSERT_TRUE(blur);
    t.world.Run(30, 0.02f);  // speeding up: the blur grows every frame
    ASSERT_EQ(blur->blurWheels.size(), 4u);
    for (const VEKO_WheelBlur::Wheel& b : blur->blurWheels) c.change(*b.blurredWheel->sharedMaterials()[0]);
    for (int frame = 0; frame < 3; ++frame) {
      t.world.Run(1, 0.02f);
      for (size_t i = 0; i < blur->blurWheels.size(); ++i) {
        const engine::Material& m = *blur->blurWheels[i].blurredWheel->sharedMaterials()[0];
        EXPECT_GT(blur->blurIntensities[i], 0.0f) << i;
        EXPECT_EQ(m.GetFloat("_BlurIntensity"), blur->blurIntensities[i]) << i << " frame " << frame;
        // What else the map holds keeps its values.
        for (const auto& [name, value] : m.floats) {
          if (name == "_BlurIntensity") continue;
          EXPECT_EQ(value, name == "_Aaa" ? 5.0f : 6.0f) << name;
        }
      }
    }
  }
}

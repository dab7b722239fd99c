/*
 * Checks the add-ons that hang on a car or couple to it: the recorder, the truck trailer, the
 * level of detail and the body tilt. RecordedDrive and TrailerRig build a small world each, and
 * time moves only when a test calls Frames, so frame counts stand for durations at 0.02 s each.
 * Some tests call a component's own callback directly to check one step without a physics step in
 * between. The later trailer tests use a real scene file and the design-time set-up instead of a
 * rig.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CustomizationRig.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/render/Camera.h"
#include "vehicle/Inputs/VEKO_Input.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Others/VEKO_BodyTilt.h"
#include "vehicle/Others/VEKO_Lod.h"
#include "vehicle/Others/VEKO_Recorder.h"
#include "vehicle/Others/VEKO_TrailerAttacher.h"
#include "vehicle/Others/VEKO_TruckTrailer.h"
#include "vehicle/Settings/VEKO_Records.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"

using namespace veko_test;

namespace {

// The hatchback on the test ground as the player car, with a recorder among its add-ons.
struct RecordedDrive {
  VekoWorld t;
  VEKO_CarController* car = nullptr;
  VEKO_Recorder* rec = nullptr;
  RecordedDrive() {
    t.LoadTestGround();
    auto tmpl = engine::Assets::Template("vehicles/VEKO_Hatchback");
    // The car is spawned 0.6 m up and has to drop onto its wheels, which is why the long recording
    // test first runs 30 frames.
    car = VEKO::SpawnVEK(*tmpl, {0, 0.6f, 0}, engine::Quaternion::identity(), true, true, true);
    rec = &AddPart<VEKO_Recorder>(car->OtherAddonsManager()->sceneObject(), "Recorder");
  }
  // Feeds throttle and steering to the car through the input override and leaves the other
  // channels at zero. The override stays on after the call, so a test must send zeros to stop
  // driving.
  void Drive(float throttle, float steer) {
    car->Inputs()->overrideExternalInputs = true;
    car->Inputs()->OverrideInputs(VEKO_Inputs(throttle, 0, steer, 0, 0, 0, {}));
  }
};

}  // namespace

TEST(Recorder, Records250StepsAndTheReplayEndsWhereTheDriveEnded) {
  RecordedDrive d;
  engine::LogCapture log;
  // The record store is shared and may already hold clips. The count taken here gives both the
  // expected number prefix of the new clip's name and the expected size after saving.
  const size_t before = VEKO_Records::Instance()->records.size();
  d.t.Frames(30);  // settle on the ground
  const engine::Vector3 start = d.car->transform().position();
  const engine::Quaternion startRot = d.car->transform().rotation();
  // Record works as a toggle: this call starts the recording and the second one, after the loop,
  // ends and saves it.
  d.rec->Record();
  for (int i = 0; i < 250; ++i) {
    // Steps 0 to 100 go straight and the remaining 149 steer, so the replay has to reproduce a
    // turn as well as a distance.
    d.Drive(0.8f, i > 100 ? 0.4f : 0);
    d.t.Frames(1);
  }
  d.rec->Record();
  const engine::Vector3 end = d.car->transform().position();
  EXPECT_TRUE(log.Contains("Record saved!"));
  ASSERT_EQ(d.rec->recorded.inputs.size(), 250u);
  EXPECT_EQ(d.rec->recorded.rigids.size(), 250u);
  EXPECT_EQ(d.rec->recorded.recordName, std::to_string(before) + "_" + d.car->sceneObject().name());
  EXPECT_EQ(VEKO_Records::Instance()->records.size(), before + 1);
  // The drive must cover real ground, or the closeness check after the replay would pass for a car
  // that never moved.
  EXPECT_GT((end - start).magnitude(), 10);

  // The car goes back to its starting pose with neutral inputs, so that whatever moves it from
  // here comes from the clip.
  VEKO::Transport(d.car, start + engine::Vector3{0, 0, 0}, startRot);
  d.Drive(0, 0);
  d.rec->Play();
  // The limit of 300 frames is a little more than the 250 recorded steps. A replay that never ends
  // then fails the next check instead of hanging the test.
  for (int i = 0; i < 300 && d.rec->mode == VEKO_Recorder::RecorderMode::Play; ++i) d.t.Frames(1);
  EXPECT_EQ(d.rec->mode, VEKO_Recorder::RecorderMode::Neutral);
  EXPECT_LT((d.car->transform().position() - end).magnitude(), 0.5f);
  // The replay takes over the gear while it runs and has to hand it back at the end.
  EXPECT_FALSE(d.car->Gearbox()->overrideGear);
}

TEST(Recorder, ARecordCommandDuringReplayStopsTheReplayAndRecords) {
  RecordedDrive d;
  d.rec->Record();
  d.t.Frames(20);
  d.rec->Record();
  d.rec->Play();
  // Three frames into a clip of 20 steps, the replay is still under way when the next command
  // arrives.
  d.t.Frames(3);
  d.rec->Record();
  EXPECT_EQ(d.rec->mode, VEKO_Recorder::RecorderMode::Record);
  d.t.Frames(5);
  EXPECT_EQ(d.rec->mode, VEKO_Recorder::RecorderMode::Record);
  // One sample per frame since the command: the 20 steps of the earlier clip must not be left in
  // the buffer.
  EXPECT_EQ(d.rec->inputSamples.size(), 5u);
  // The new recording has to capture live driving, so the replay's hold on the inputs must be
  // gone.
  EXPECT_FALSE(d.car->Inputs()->overrideExternalInputs);
}

TEST(Recorder, ACarWithoutGearboxRecordsTheForwardGearState) {
  VekoWorld t;
  VEKO_CarController& car = MakeHub(t.world, "NoGearbox");
  auto& addons = AddPart<VEKO_OtherAddons>(car.sceneObject(), "Addons");
  auto& rec = AddPart<VEKO_Recorder>(addons.sceneObject(), "Recorder");
  rec.Record();
  t.Frames(3);
  rec.Record();
  // An assertion that stops the test, because the next line indexes the first sample.
  ASSERT_EQ(rec.recorded.inputs.size(), 3u);
  EXPECT_EQ(rec.recorded.inputs[0].gearState, VEKO_Gearbox::GearState::InForwardGear);
  // An empty clip ends at once with the overrides released.
  rec.Play(VEKO_Recorder::RecordedClip{});
  EXPECT_EQ(rec.mode, VEKO_Recorder::RecorderMode::Neutral);
}

namespace {

struct TrailerRig {
  // The members are initialised in the order they are declared: the world comes first, then the
  // objects made in it, then the components added to the trailer root. Reordering them would use a
  // reference before it is bound.
  VekoWorld t;
  VEKO_CarController& car = MakeHub(t.world, "Truck");
  engine::SceneObject& root = t.world.CreateObject("Trailer");
  engine::RigidBody& body = root.AddComponent<engine::RigidBody>();
  engine::ConfigurableJoint& joint = root.AddComponent<engine::ConfigurableJoint>();
  VEKO_TruckTrailer* trailer = nullptr;
  engine::WheelCollider* wheel = nullptr;
  TrailerRig() {
    // There is no ground in this rig, so gravity would pull the trailer away from where the test
    // put it.
    body.useGravity = false;
    // The axes start locked as a designer would leave them. The trailer frees them while uncoupled
    // and must bring this setting back on coupling.
    joint.xMotion = joint.yMotion = joint.zMotion = engine::ConfigurableJoint::Motion::Locked;
    auto& w = root.CreateChild("Wheel");
    w.transform().SetLocalPosition({-0.8f, 0, -1});
    wheel = &w.AddComponent<engine::WheelCollider>();
    trailer = &root.AddComponent<VEKO_TruckTrailer>();
    VEKO_TruckTrailer::TrailerWheel tw;
    tw.wheelCollider.Reset(wheel);
    tw.wheelModel.Reset(&root.CreateChild("Model").transform());
    tw.steering = true;
    // The wheel goes into the list before the first frame runs, so the trailer starts with it. The
    // list holds a copy, so later changes must be made through trailerWheels, not through tw.
    trailer->trailerWheels.push_back(tw);
    t.Frames(1);
  }
};

}  // namespace

TEST(TruckTrailer, CouplingWaitsOutTheCooldownAndUncouplingParksTheWheels) {
  TrailerRig r;
  EXPECT_EQ(r.joint.xMotion, engine::ConfigurableJoint::Motion::Free);  // starts uncoupled
  r.trailer->AttachTrailer(&r.car);
  EXPECT_EQ(r.trailer->attachedVehicle.get(), &r.car);
  EXPECT_EQ(r.joint.connectedBody.get(), r.car.Rigid());
  EXPECT_EQ(r.joint.xMotion, engine::ConfigurableJoint::Motion::Locked);
  // The throttle is set on the truck, and one frame later the same 0.7 must appear as torque on
  // the trailer's wheel with its brake released.
  r.car.throttleInput_V = 0.7f;
  r.t.Frames(1);
  EXPECT_FLOAT_EQ(r.wheel->motorTorque, 0.7f);
  EXPECT_FLOAT_EQ(r.wheel->brakeTorque, 0);
  r.trailer->DetachTrailer();
  r.trailer->DetachTrailer();  // twice is harmless
  EXPECT_FLOAT_EQ(r.trailer->attachCooldown, 1);
  EXPECT_FLOAT_EQ(r.wheel->motorTorque, 0);
  EXPECT_FLOAT_EQ(r.wheel->brakeTorque, 5000);
  r.trailer->AttachTrailer(&r.car);  // within the second
  EXPECT_EQ(r.trailer->attachedVehicle.get(), nullptr);
  // 51 frames are 1.02 s, just past the cooldown of one second; 50 would end right on its edge.
  r.t.Frames(51);
  r.trailer->AttachTrailer(&r.car);
  EXPECT_EQ(r.trailer->attachedVehicle.get(), &r.car);
}

TEST(TruckTrailer, SteeringWheelsAreClampedToTheirLimit) {
  TrailerRig r;
  r.body.SetVelocity({0, 0, 3});
  // Begins just under the limit, so the first push already gives 44.5 and the trailer has to bring
  // it back to 40 or less within the same frame.
  r.wheel->steerAngle = 39.5f;
  r.trailer->trailerWheels[0].maxSteerAngle = 40;
  for (int i = 0; i < 5; ++i) {
    r.wheel->steerAngle += 5;  // pushed past the limit from outside
    r.t.Frames(1);
    EXPECT_LE(std::fabs(r.wheel->steerAngle), 40.0f);
  }
}

TEST(Lod, LevelBandsFollowTheFactorAndLevelZeroRestoresEverything) {
  CustomRig r;
  auto& lod = AddPart<VEKO_Lod>(r.car.sceneObject(), "Lod");
  struct Case {
    float factor, expected;
  };
  // The factor is limited to 0.1 to 1 and mapped in a straight line onto 0.5 to 1.5. For 0.8 that
  // is 0.5 + 0.7 / 0.9 = 1.2778, while 0 and 3 land on the two ends.
  for (Case c : {Case{0.8f, 1.2778f}, Case{0.1f, 0.5f}, Case{0.0f, 0.5f}, Case{1, 1.5f}, Case{3, 1.5f}}) {
    lod.lodFactor = c.factor;
    EXPECT_NEAR(lod.LODFactor(), c.expected, 1e-3f);
  }
  EXPECT_EQ(lod.GetLODLevel(), 0);  // no camera
  auto& camObj = r.t.world.CreateObject("Camera");
  auto& cam = camObj.AddComponent<engine::Camera>();
  VEKO_SceneManager::Instance()->activeMainCamera.Reset(&cam);
  lod.lodFactor = 1;  // bands 75, 90, 112.5
  struct Band {
    float d;
    int level;
  };
  // The distances lie on both sides of the first band, inside the third and just past the last
  // one: 74 is below 75, 76 above it, 100 between 90 and 112.5, and 113 beyond.
  for (Band b : {Band{74, 0}, Band{76, 1}, Band{100, 2}, Band{113, 3}}) {
    camObj.transform().SetPosition({0, 0, b.d});
    EXPECT_EQ(lod.GetLODLevel(), b.level) << b.d;
  }
  // The camera is still at 113, so this frame applies level 3, which switches off wheel alignment
  // and the stability part.
  r.t.Frames(1);
  EXPECT_FALSE(r.front.leftWheelCollider->alignWheels);
  EXPECT_FALSE(r.stability.enabled());
  // Disabling the component must undo what the level switched off at once, with no further frame.
  lod.SetEnabled(false);
  EXPECT_TRUE(r.front.leftWheelCollider->alignWheels);
  EXPECT_TRUE(r.stability.enabled());
}

TEST(BodyTilt, RollsAgainstTheSlipWithinTheLimitAndLevelsOnReload) {
  CustomRig r;
  auto& tilt = AddPart<VEKO_BodyTilt>(r.addons.sceneObject(), "BodyTilt");
  // The tilt is minus twice the slip, held within 2 degrees: 0 gives 0, 0.5 gives -1, 3 gives -2
  // and -3 gives 2.
  for (float slip : {0.0f, 0.5f, 3.0f, -3.0f}) {
    for (VEKO_Axle* a : {&r.front, &r.rear}) {
      a->leftWheelCollider->wheelSlipAmountSideways = slip;
      a->rightWheelCollider->wheelSlipAmountSideways = slip;
    }
    // Called directly, so the angle is computed from the slips just written, before a world step
    // can replace them.
    tilt.FixedUpdate();
    EXPECT_FLOAT_EQ(tilt.tiltAngles.x, std::clamp(-2 * slip, -2.0f, 2.0f));
  }
  r.t.Frames(20);
  EXPECT_GT(engine::Quaternion::Angle(tilt.Anchor()->transform().localRotation(), engine::Quaternion::identity()),
            0.5f);
  // The anchor must be level immediately, so that a car reloaded in mid-corner does not keep its
  // lean.
  tilt.SetEnabled(false);
  EXPECT_FLOAT_EQ(engine::Quaternion::Angle(tilt.Anchor()->transform().localRotation(), engine::Quaternion::identity()),
                  0);
}

TEST(BodyTiltAnchor, TiesEachTargetOnceAndTheBodyFollowsTheAnchor) {
  CustomRig r;
  auto& tilt = AddPart<VEKO_BodyTilt>(r.addons.sceneObject(), "BodyTilt");
  auto& bodyObj = r.car.sceneObject().CreateChild("Body");
  bodyObj.transform().SetLocalPosition({0, 1, 0});
  VEKO_BodyTilt_Anchor* anchor = tilt.Anchor();
  // The result tells whether the target was new. A second tie for the same body must be refused,
  // or it would be wrapped twice.
  EXPECT_TRUE(anchor->AddTarget(&bodyObj.transform()));
  EXPECT_FALSE(anchor->AddTarget(&bodyObj.transform()));
  // Returns true when it had to create a constraint object and false when there was nothing left
  // to do. The body's new parent takes its name from the body.
  EXPECT_TRUE(anchor->CheckParentConsts());
  EXPECT_FALSE(anchor->CheckParentConsts());
  ASSERT_EQ(bodyObj.parent()->name(), "ParentConstraint_Body");
  anchor->transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, 10));
  r.t.Frames(1);
  EXPECT_NEAR(engine::Quaternion::Angle(bodyObj.transform().rotation(), anchor->transform().rotation()), 0, 0.01f);
}

TEST(TruckTrailer, TheTestGroundsTruckCouplesToItsTrailerByTouch) {
  VekoWorld t;
  engine::Json scene;
  engine::Assets::ReadJsonFile(AssetsRoot() + "/scenes/TestGround.json", scene);
  t.world.LoadSceneFromJson(scene, "TestGround", -1);
  // The scene's components need frames to start before their references and states can be read.
  t.Frames(2);
  engine::SceneObject* truck = t.world.Find("Truck");
  engine::SceneObject* trailerObj = t.world.Find("Trailer");
  // Stops the test here if the scene lacks either object, since the lines below dereference both.
  ASSERT_TRUE(truck && trailerObj);
  auto* trailer = trailerObj->GetComponent<VEKO_TruckTrailer>();
  auto* car = truck->GetComponent<VEKO_CarController>();
  ASSERT_TRUE(trailer && car && car->OtherAddonsManager());
  VEKO_TrailerAttacher* hitch = car->OtherAddonsManager()->TrailAttacher();
  ASSERT_NE(hitch, nullptr);
  EXPECT_EQ(trailer->attachedVehicle.get(), nullptr);
  EXPECT_TRUE(trailer->legs->activeSelf());
  // The touch is delivered by calling the trigger callback with the trailer's own hitch box, so
  // the vehicles need not be driven together. Both sides must then know each other and the parking
  // legs fold away.
  hitch->OnTriggerEnter(*trailer->attacher->GetComponent<engine::BoxCollider>());
  EXPECT_EQ(trailer->attachedVehicle.get(), car);
  EXPECT_EQ(hitch->attachedTrailer.get(), trailer);
  EXPECT_FALSE(trailer->legs->activeSelf());
}

TEST(TruckTrailer, DesignTimeSetUpMakesTheMarkersAndTheFrontHitch) {
  VekoWorld t;
  auto& root = t.world.CreateObject("NewTrailer");
  auto& trailer = root.AddComponent<VEKO_TruckTrailer>();
  // Runs the set-up with no frame in between, so everything checked below must exist when the call
  // returns.
  trailer.Reset();
  trailer.Reset();  // twice makes nothing twice
  EXPECT_EQ(root.childCount(), 4u);
  ASSERT_TRUE(trailer.COM);
  ASSERT_TRUE(trailer.attacher);
  engine::SceneObject& hitch = trailer.attacher->sceneObject();
  EXPECT_FLOAT_EQ(hitch.transform().localPosition().z, 2.75f);
  EXPECT_EQ(hitch.layer(), 2);
  auto* box = hitch.GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_FLOAT_EQ(box->size.get().y, 1);
  EXPECT_FLOAT_EQ(root.GetComponent<engine::RigidBody>()->mass, 500);
  // The marker has to lead back to its trailer, because the hitch that touches it starts from the
  // marker's box.
  EXPECT_EQ(trailer.attacher->Trailer(), &trailer);
}

// Wheel-slip and collision particles, exhausts, wheel blur and calipers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "../VekoTestCar.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/Others/VEKO_Caliper.h"
#include "vehicle/Others/VEKO_Exhaust.h"
#include "vehicle/Others/VEKO_Exhausts.h"
#include "vehicle/Others/VEKO_Particles.h"
#include "vehicle/Others/VEKO_WheelBlur.h"
#include "vehicle/Others/VEKO_WheelSlipParticles.h"
#include "vehicle/Vehicle/VEKO_Engine.h"

using namespace veko_test;

namespace {

// Builds a collision by hand: the relative speed lies along x and the impulse along y. The contact
// points sit one unit apart on x at z = 1, so Hit(3, 0, 7) gives seven distinct points, x = 0 to
// 6.
engine::Collision Hit(float relativeSpeed, float impulse, int contacts = 1) {
  engine::Collision c;
  c.relativeVelocity = {relativeSpeed, 0, 0};
  c.impulse = {0, impulse, 0};
  for (int i = 0; i < contacts; ++i) {
    c.contacts.push_back({});
    c.contacts.back().point = {static_cast<float>(i), 0, 1};
  }
  return c;
}

// The slip component works on a particle system on its own object, so both are added here. The
// world owns the object, so the returned reference is good only while that world lives.
VEKO_WheelSlipParticles& SlipSystem(engine::World& w, const std::string& name) {
  auto& obj = w.CreateObject(name);
  obj.AddComponent<engine::ParticleSystem>();
  return obj.AddComponent<VEKO_WheelSlipParticles>();
}

}  // namespace

TEST(WheelParticles, OnlyTheGroundUnderTheWheelEmitsScaledByTyreHeat) {
  VekoWorld t;
  VEKO_Particles::WheelParticles wheel;
  for (int i = 0; i < 3; ++i) wheel.allWheelParticles.emplace_back(&SlipSystem(t.world, "Ground" + std::to_string(i)));
  // 72.5 degrees is half-way from cold to 125: 2.5 + 0.5 x 22.5 per second at a slip of 1.
  wheel.EnableParticleByIndex(2, 1, 72.5f);
  for (int i = 0; i < 3; ++i) {
    engine::ParticleSystem* ps = wheel.allWheelParticles[static_cast<size_t>(i)]->WheelParticles();
    EXPECT_EQ(ps->emission.enabled, i == 2);
    if (i == 2) {
      EXPECT_NEAR(ps->emission.rateOverTime, 13.75f, 1e-4f);
    }
  }
  wheel.EnableParticleByIndex(1, 1, 20);  // a cold tyre emits at the minimum
  EXPECT_NEAR(wheel.allWheelParticles[1]->WheelParticles()->emission.rateOverTime, 2.5f, 1e-5f);
  wheel.EnableParticleByIndex(7, 1, 100);  // a ground beyond the list switches everything off, no crash
  wheel.DisableParticles();
  for (auto& p : wheel.allWheelParticles) EXPECT_FALSE(p->WheelParticles()->emission.enabled);

  // The capture has to exist before the call whose message it is to hold.
  engine::LogCapture log;
  auto& bare = t.world.CreateObject("Bare").AddComponent<VEKO_WheelSlipParticles>();
  // With no particle system beside it, Emit logs a message naming the object instead of emitting.
  bare.Emit(true);
  EXPECT_TRUE(log.Contains("Particles couldn't found on this gameobject named Bare!"));
}

// Contact and scratch sparks come from two separate pools of five. A hit takes one contact spark,
// while a scrape can start several scratch sparks in one call.
TEST(CollisionParticles, HitsUseTheFirstIdleSparkOfThePool) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  auto& p = AddPart<VEKO_Particles>(car.sceneObject(), "Particles");
  // Both effect names are set before the first frame runs; after that frame the pools are checked
  // to be full.
  p.contactSparklePrefab = "effects/VEKO_ContactSparkles";
  p.scratchSparklePrefab = "effects/VEKO_ScratchSparkles";
  t.Frames(1);
  ASSERT_EQ(p.contactSparkles.size(), 5u);
  ASSERT_EQ(p.scratchSparkles.size(), 5u);
  for (auto& s : p.contactSparkles) EXPECT_FALSE(s->emission.enabled);
  // 4.9 lies just under the speed a hit needs. The next hit, at exactly 5, shows that the limit
  // itself counts.
  p.OnCollision(Hit(4.9f, 1000));
  EXPECT_FALSE(p.contactSparkles[0]->isPlaying());
  p.OnCollision(Hit(5, 1000));
  EXPECT_TRUE(p.contactSparkles[0]->isPlaying());
  EXPECT_NEAR(p.contactSparkles[0]->emission.rateOverTime, 2, 1e-5f);
  // Spark 0 is already playing, so four of these five hits start sparks 1 to 4 and the last finds
  // the pool used up. No frame runs in between, so no spark has time to finish.
  for (int i = 0; i < 5; ++i) p.OnCollision(Hit(10, 1000));
  for (auto& s : p.contactSparkles) EXPECT_TRUE(s->isPlaying());  // the sixth hit found none idle
  auto& wall = t.world.CreateObject("Wall");
  // Seven contacts are more than the pool holds, so the scrape must stop at five sparks and not
  // run past the end.
  engine::Collision scrape = Hit(3, 0, 7);
  scrape.sceneObject.Reset(&wall);
  p.OnScrape(scrape);
  int scraping = 0;
  for (auto& s : p.scratchSparkles) scraping += s->isPlaying();
  EXPECT_EQ(scraping, 5);
  // The contacts stay the same and only the speed drops, from 3 to 1, so slowness alone has to
  // switch the scratch sparks off.
  scrape.relativeVelocity = {1, 0, 0};
  p.OnScrape(scrape);
  for (auto& s : p.scratchSparkles) EXPECT_FALSE(s->emission.enabled);
}

namespace {

// A car with one exhaust, whose smoke, flame and light the tests drive through Step. The world in
// `t` owns whatever the pointers refer to, so they are valid as long as the fixture is.
struct ExhaustCar {
  VekoWorld t;
  VEKO_CarController* car = nullptr;
  VEKO_Engine* engine = nullptr;
  VEKO_Exhaust* exhaust = nullptr;
  engine::ParticleSystem* smoke = nullptr;
  engine::ParticleSystem* flame = nullptr;
  engine::Light* light = nullptr;
  ExhaustCar() {
    car = &MakeHub(t.world);
    engine = &AddPart<VEKO_Engine>(car->sceneObject(), "Engine");
    // The engine part is switched off because the tests write the rpm to the car themselves; its
    // engineRunning flag is still used to stop the engine.
    engine->SetEnabled(false);
    auto& obj = car->sceneObject().CreateChild("Exhaust");
    // The object stays inactive while it is put together, so the flame link and the child light
    // are in place when SetActive(true) wakes the exhaust.
    obj.SetActive(false);
    smoke = &obj.AddComponent<engine::ParticleSystem>();
    auto& f = obj.CreateChild("Flame");
    flame = &f.AddComponent<engine::ParticleSystem>();
    light = &f.CreateChild("Light").AddComponent<engine::Light>();
    exhaust = &obj.AddComponent<VEKO_Exhaust>();
    exhaust->flame.Reset(flame);
    obj.SetActive(true);
    t.Frames(1);
  }
  // The frame runs first, to set the time step, and the inputs are written after it so that
  // nothing in the frame can overwrite them. Update is then called directly and sees exactly these
  // values. Results can be checked as soon as Step returns.
  void Step(float throttle, float rpm, float speed = 0, float nitrous = 0, float dt = 0.02f) {
    t.Frames(1, dt);
    car->throttleInput_V = throttle;
    car->engineRPM = rpm;
    car->speed = speed;
    car->nosInput_V = nitrous;
    exhaust->Update();
  }
  // A flare on the flame light, seen by the main camera 5 m along the pipe and `rise` above it.
  engine::LensFlare& WatchedFlare(float rise) {
    engine::LensFlare& lf = Flare();
    Watch(rise);
    return lf;
  }
  // Adds a flare without any camera. It is linked by hand because the exhaust is already awake by
  // then.
  engine::LensFlare& Flare() {
    auto& lf = light->sceneObject().AddComponent<engine::LensFlare>();
    exhaust->lensFlare.Reset(&lf);
    return lf;
  }
  // Puts the main camera 5 units along the pipe's forward axis. A rise of 0 looks straight into
  // the pipe; 0.5 is about 5.7 degrees off the axis (atan 0.5 / 5).
  void Watch(float rise) {
    auto& cam = t.world.CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>();
    cam.transform().SetPosition(exhaust->transform().position() + exhaust->transform().forward() * 5 +
                                engine::Vector3(0, rise, 0));
  }
};

}  // namespace

TEST(Exhausts, SmokeFollowsTheThrottleAtLowSpeed) {
  ExhaustCar c;
  // Nothing in the fixture sets the render mode, so this checks that the exhaust does it on its
  // light.
  EXPECT_EQ(c.light->renderMode, engine::Light::RenderMode::ForceVertex);
  struct Case {
    float throttle, speed;
    bool on;
    float rate, size, startSpeed;
  };
  // Each value is the throttle times its maximum, but not below its minimum. At throttle 0.5 the
  // rate is 0.5 x 20 = 10, the size 0.5 x 4 = 2 and the speed 0.5 x 1; at 0 the minimums 5, 1 and
  // 0.1 hold. A speed of 20 still smokes and -20.1 does not, so reversing counts by its magnitude.
  for (Case k : {Case{0, 0, true, 5, 1, 0.1f}, Case{1, 0, true, 20, 4, 1}, Case{0.5f, 20, true, 10, 2, 0.5f},
                 Case{0.5f, -20.1f, false, 0, 0, 0}}) {
    SCOPED_TRACE(k.throttle);
    c.Step(k.throttle, 900, k.speed);
    EXPECT_EQ(c.smoke->emission.enabled, k.on);
    // With the smoke off, the remaining numbers in the case are fillers and are not compared.
    if (!k.on) continue;
    EXPECT_NEAR(c.smoke->emission.rateOverTime, k.rate, 1e-5f);
    EXPECT_NEAR(c.smoke->main.startSize, k.size, 1e-5f);
    EXPECT_NEAR(c.smoke->main.startSpeed, k.startSpeed, 1e-5f);
  }
}

TEST(Exhausts, PopsOnALiftAndOnNitrousAndStopWithTheEngine) {
  ExhaustCar c;
  c.exhaust->flameOnCutOff = true;
  // A lift inside the window pops for about half a second; the throttle at 0.25 keeps re-arming it.
  int pops = 0;
  // Sixty steps of 0.02 s cover 1.2 s, longer than one pop, so the count shows where the pop ends:
  // 26 steps are 0.52 s.
  for (int i = 0; i < 60; ++i) {
    c.Step(0.1f, 5200);
    pops += c.exhaust->popping;
  }
  EXPECT_NEAR(pops, 26, 1);
  for (int i = 0; i < 60; ++i) c.Step(0.25f, 5200);
  EXPECT_TRUE(c.exhaust->popping);
  // The light's intensity during a pop is checked as a range, not as one value.
  EXPECT_GE(c.light->intensity, 0.75f);
  EXPECT_LE(c.light->intensity, 3);
  // Full throttle at 2000 rpm leaves the cut-off conditions, so nitrous alone decides from here:
  // 0.74 is not enough and 0.75 is.
  c.Step(1, 2000, 0, 0.74f);
  EXPECT_FALSE(c.exhaust->popping);
  c.Step(1, 2000, 0, 0.75f);
  EXPECT_TRUE(c.exhaust->popping);
  EXPECT_EQ(c.flame->main.startColor, c.exhaust->boostFlameColor);
  // The engine stops mid-pop: flame, light and the flag the pop sound follows all go out.
  c.engine->engineRunning = false;
  // Nitrous stays fully pressed, so only the stopped engine can account for the pop ending.
  c.Step(1, 2000, 0, 1);
  EXPECT_FALSE(c.exhaust->popping);
  EXPECT_FALSE(c.flame->emission.enabled);
  EXPECT_EQ(c.light->intensity, 0);
}

// The flare lights with the flame and goes dark with it, taking the light's colour even while dark.
TEST(Exhausts, FlareFollowsTheFlameLight) {
  ExhaustCar c;
  engine::LensFlare& lf = c.WatchedFlare(0.5f);
  c.Step(1, 2000, 0, 1);  // nitrous pops the flame
  ASSERT_GT(c.light->intensity, 0);
  EXPECT_GT(lf.brightness, 0);
  EXPECT_NEAR(lf.brightness, c.exhaust->finalFlareBrightness * c.light->intensity, 1e-6f);
  // One step without nitrous is enough to put out the light, and the flare must go dark in that
  // same step.
  c.Step(1, 2000);
  EXPECT_EQ(c.light->intensity, 0);
  EXPECT_EQ(lf.brightness, 0);
  // The colour changes while the light is dark, to show that the flare does not wait for the next
  // pop to pick it up.
  c.light->color = engine::Color(1, 0.2f, 0, 1);
  c.Step(1, 2000);
  EXPECT_EQ(lf.color.g, 0.2f);
  c.Step(1, 2000, 0, 1);
  EXPECT_GT(lf.brightness, 0);
}

// A pipe left alone at a steady throttle does nothing more each frame, yet still answers every change.
TEST(Exhausts, APipeAtRestStillFollowsEveryChange) {
  ExhaustCar c;
  engine::LensFlare& lf = c.WatchedFlare(0);
  // Repeats the same inputs so that the pipe settles. Each later check changes one thing from this
  // state, so an update skipped by mistake would show up.
  auto rest = [&] {
    for (int i = 0; i < 5; ++i) c.Step(0.5f, 2000);
  };
  rest();
  EXPECT_NEAR(c.smoke->emission.rateOverTime, 10, 1e-5f);
  c.exhaust->minEmission = 12;  // a designer change to the pipe itself
  // The inputs equal those at rest; only the pipe's own setting differs. The 0.5 x 20 = 10 from
  // before is now raised to the new minimum of 12.
  c.Step(0.5f, 2000);
  EXPECT_NEAR(c.smoke->emission.rateOverTime, 12, 1e-5f);
  rest();
  c.Step(0.5f, 2000, 25);  // too fast for smoke
  EXPECT_FALSE(c.smoke->emission.enabled);
  rest();
  ASSERT_EQ(lf.brightness, 0);
  c.light->color = engine::Color(0, 0.5f, 0, 1);
  c.Step(0.5f, 2000);
  EXPECT_EQ(lf.color.g, 0.5f);
  EXPECT_EQ(lf.brightness, 0);
  rest();
  c.Step(0.5f, 2000, 0, 1);
  EXPECT_TRUE(c.exhaust->popping);
  rest();
  EXPECT_FALSE(c.exhaust->popping);
  EXPECT_EQ(c.light->intensity, 0);
  // Throttle, rpm and speed stay as they were, so the pipe has to notice the engine flag by
  // itself.
  c.engine->engineRunning = false;
  c.Step(0.5f, 2000);
  EXPECT_FALSE(c.smoke->emission.enabled);
}

// With no main camera the flare is left as it is, however long the pipe rests; a camera that comes is used.
TEST(Exhausts, AFlareWithoutACameraIsAimedOnceOneComes) {
  ExhaustCar c;
  engine::LensFlare& lf = c.Flare();
  // Blue differs from the green given to the light below, so a flare that was touched would show
  // it.
  lf.color = engine::Color(0, 0, 1, 1);
  for (int i = 0; i < 5; ++i) c.Step(0.5f, 2000);
  c.light->color = engine::Color(0, 1, 0, 1);
  c.Step(0.5f, 2000);
  // The light is dark, so an aimed flare would read 0; a brightness still at 1 means that it was
  // not written.
  EXPECT_EQ(lf.brightness, 1);
  EXPECT_EQ(lf.color.b, 1);
  c.Watch(0);
  c.Step(0.5f, 2000);
  EXPECT_EQ(lf.brightness, 0);
  EXPECT_EQ(lf.color, c.light->color);
  // Unseen again, a pop still lights the flame.
  c.t.world.Destroy(engine::Camera::main()->owner());
  c.Step(0.5f, 2000);
  c.Step(0.5f, 2000, 0, 1);
  EXPECT_TRUE(c.exhaust->popping);
  EXPECT_GT(c.light->intensity, 0);
}

// The brightness must not fall below 0 at wide angles: 90 gives 0.0005 and 120 gives exactly 0.
TEST(Exhausts, FlareBrightnessIsFiniteAndNeverNegative) {
  EXPECT_NEAR(VEKO_Exhaust::FlareBrightness(90, 4, 1), 0.001f * 0.5f, 1e-6f);
  EXPECT_EQ(VEKO_Exhaust::FlareBrightness(120, 4, 1), 0);
  // A second argument of 0 is the edge case: the result must stay finite and above 0.
  float atThePipe = VEKO_Exhaust::FlareBrightness(10, 0, 1);
  EXPECT_TRUE(std::isfinite(atThePipe));
  EXPECT_GT(atThePipe, 0);
}

TEST(WheelBlur, OneMeshPerWheelFacingOutwardsAndResetOnReload) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  auto& axles = AddPart<VEKO_Axles>(car.sceneObject(), "Axles");
  AddAxle(axles, "Front", 1.2f);
  auto& addons = AddPart<VEKO_OtherAddons>(car.sceneObject(), "OtherAddons");
  auto& blur = AddPart<VEKO_WheelBlur>(addons.sceneObject(), "WheelBlur");
  t.Frames(2);
  // One axle carries two wheels, hence two blur meshes.
  ASSERT_EQ(blur.blurWheels.size(), 2u);
  for (auto& w : blur.blurWheels) {
    ASSERT_TRUE(w.blurredWheel && w.wheelCollider);
    EXPECT_NEAR(w.blurredWheel->material()->GetFloat("_BlurIntensity"), 0, 1e-4f);
    float wheelX = w.wheelCollider->transform().position().x;
    // The sideways offset is read from the mesh's parent, while the turn checked below is on the
    // mesh itself.
    float meshX = w.blurredWheel->transform().parent()->position().x;
    EXPECT_GT(std::fabs(meshX), std::fabs(wheelX));  // pushed outwards on both sides
  }
  engine::Quaternion a = blur.blurWheels[0].blurredWheel->transform().localRotation();
  engine::Quaternion b = blur.blurWheels[1].blurredWheel->transform().localRotation();
  // One side's mesh is turned half round against the other, so that both face away from the car.
  EXPECT_NEAR(engine::Quaternion::Angle(a, b), 180, 0.1f);
  // A speed is written by hand so that the reset on disabling has something to clear.
  blur.blurWheels[0].wheelRPM = 500;
  blur.SetEnabled(false);
  EXPECT_EQ(blur.blurWheels[0].wheelRPM, 0);
}

TEST(Calipers, FollowTheirWheelOrComplainWithoutOne) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  auto& axles = AddPart<VEKO_Axles>(car.sceneObject(), "Axles");
  VEKO_Axle& front = AddAxle(axles, "Front", 1.2f);
  VEKO_WheelCollider* wheel = front.leftWheelCollider.get();
  auto& obj = wheel->sceneObject().CreateChild("Caliper");
  // The wheel has to be assigned before the caliper wakes; one that wakes without it switches
  // itself off, as the loose one below does.
  obj.SetActive(false);
  auto& caliper = obj.AddComponent<VEKO_Caliper>();
  caliper.wheelCollider.Reset(wheel);
  obj.SetActive(true);
  // On waking, the caliper puts a new pivot object between itself and its former parent, and the
  // pivot is what gets moved.
  ASSERT_TRUE(caliper.pivot);
  EXPECT_EQ(caliper.pivot->name(), "Pivot_Caliper");
  EXPECT_EQ(obj.transform().parent(), &caliper.pivot->transform());
  t.Frames(2);
  EXPECT_TRUE(std::isfinite(caliper.pivot->transform().position().x));

  engine::LogCapture log;
  // This object is already active, so the caliper wakes inside AddComponent, before a wheel could
  // be assigned.
  auto& lost = t.world.CreateObject("Loose").AddComponent<VEKO_Caliper>();
  EXPECT_FALSE(lost.enabled());
  EXPECT_TRUE(log.Contains("WheelCollider is not selected for this caliper named Loose"));
}

// The list follows changes inside its own car, however deep, and only those.
TEST(Exhausts, ListFollowsItsOwnCarOnly) {
  ExhaustCar c;
  auto& list = AddPart<VEKO_Exhausts>(c.car->sceneObject(), "Exhausts");
  ASSERT_EQ(list.Exhaust().size(), 1u);
  VEKO_CarController& other = MakeHub(c.t.world, "Other");
  other.sceneObject().CreateChild("Pipe").AddComponent<VEKO_Exhaust>();
  EXPECT_EQ(list.Exhaust().size(), 1u);
  auto& deep = c.car->sceneObject().CreateChild("Rear").CreateChild("Pipe");
  VEKO_Exhaust& second = deep.AddComponent<VEKO_Exhaust>();
  // No frame runs between adding the pipe and asking, so the list must notice the change at the
  // call itself.
  ASSERT_EQ(list.Exhaust().size(), 2u);
  // The order is that of the hierarchy: the fixture's Exhaust child was created before Rear.
  EXPECT_EQ(list.Exhaust()[1].get(), &second);
  c.t.world.Destroy(&deep);
  // Destruction takes effect during a frame, so the list is asked after one.
  c.t.Frames(1);
  EXPECT_EQ(list.Exhaust().size(), 1u);
}

// Whatever changes below the car, the list is the one a walk of the whole car gives, in its order: branches
// that did not change keep what they held, the others are looked at again.
TEST(Exhausts, ListMatchesAWholeWalkAfterEveryChange) {
  ExhaustCar c;
  engine::SceneObject& root = c.car->sceneObject();
  auto& list = AddPart<VEKO_Exhausts>(root, "Exhausts");
  engine::SceneObject& rear = root.CreateChild("Rear");
  engine::SceneObject& left = rear.CreateChild("Left");
  left.AddComponent<VEKO_Exhaust>();
  engine::SceneObject& side = root.CreateChild("Side");
  side.CreateChild("Pipe").AddComponent<VEKO_Exhaust>();
  // Shared by two steps: one creates the object and the next destroys it, so they must run in that
  // order.
  engine::SceneObject* sound = nullptr;
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The steps build on one another and cannot be reordered. At the end five pipes remain: the
  // root's own, the fixture's, Left, Inner below it, and the inactive one.
  const Step steps[] = {
      {"first look", [] {}},
      {"a one-shot sound object on the root", [&] { sound = &root.CreateChild("OneShot"); }},
      {"the sound object gone",
       [&] {
         c.t.world.Destroy(sound);
         c.t.Frames(1);
       }},
      {"a pipe deep in one branch", [&] { left.CreateChild("Inner").AddComponent<VEKO_Exhaust>(); }},
      {"a pipe on the root itself", [&] { root.AddComponent<VEKO_Exhaust>(); }},
      {"branches swap places", [&] { side.SetSiblingIndex(rear.siblingIndex()); }},
      {"a pipe moves between branches", [&] { left.SetParent(&side, false); }},
      {"a pipe's part destroyed",
       [&] {
         // Side's first child is still Pipe, since Left was added after it. Only the component is
         // destroyed; its object stays in the branch.
         c.t.world.Destroy(side.children().front()->GetComponent<VEKO_Exhaust>());
         c.t.Frames(1);
       }},
      {"an inactive branch with a pipe",
       [&] {
         engine::SceneObject& off = root.CreateChild("Off");
         // Switched off before the pipe is added, so the list has to find a component that has
         // never been active.
         off.SetActive(false);
         off.AddComponent<VEKO_Exhaust>();
       }},
  };
  // The list is asked after each change, so the next change meets results already held from the
  // one before.
  for (const Step& s : steps) {
    s.change();
    std::vector<VEKO_Exhaust*> got;
    for (const auto& e : list.Exhaust()) got.push_back(e.get());
    // Comparing pointers in sequence checks both content and order; `true` makes the walk include
    // inactive objects.
    EXPECT_EQ(got, root.GetComponentsInChildren<VEKO_Exhaust>(true)) << s.what;
  }
}

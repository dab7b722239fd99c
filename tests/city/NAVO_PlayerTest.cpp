/*
 * Drives a player car through collisions, police contact, the reset key and the score step, and
 * checks the meters, events and driving control that result. SetUp builds a gameplay scene and
 * runs it for 0.3 s before the player and its car controller are read from it. The tests then
 * write fields or call the player's methods directly, and run frames where the per-frame logic has
 * to react. Where the running game would overwrite an input, such as the car's speed, the score
 * step is called without stepping the world.
 */
#include "CityTest.h"
#include "city/AI/NAVO_AI_Cop.h"
#include "city/AI/NAVO_CopsManager.h"
#include "city/Base/NAVO_Events.h"
#include "city/Player/NAVO_Player.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Vehicle/VEKO_Axle.h"
#include "vehicle/Vehicle/VEKO_Axles.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

using city_test::Subscription;

class NAVO_PlayerTest : public city_test::CityTest {
 protected:
  void SetUp() override {
    gm = &MakeGameplay();
    Seconds(0.3f);
    p = gm->player.get();
    // A fatal failure in SetUp keeps googletest from running the test body, so the tests can use p
    // without a null check.
    ASSERT_NE(p, nullptr);
    car = p->CarController();
  }
  // Builds a contact without the physics engine. Both vectors lie on a single axis, so their
  // magnitudes are the numbers passed in.
  static engine::Collision Hit(float relativeSpeed, float impulse, engine::SceneObject* other = nullptr) {
    engine::Collision c;
    c.relativeVelocity = {relativeSpeed, 0, 0};
    c.impulse = {0, 0, impulse};
    c.sceneObject.Reset(other);
    return c;
  }
  NAVO_AI_Cop& Cop(engine::Vector3 at, bool chasing) {
    // The manager is made with the first cop and shared by later ones; tests that need no police
    // run without it.
    if (!cops) cops = &world.CreateObject("Cops").AddComponent<NAVO_CopsManager>();
    auto& cop = world.CreateObject("Cop").AddComponent<NAVO_AI_Cop>();
    cop.transform().SetPosition(at);
    if (chasing) cop.targetChase.Reset(p);
    cops->allCops.push_back(&cop);
    return cop;
  }

  // Borrowed pointers into the test world; the fixture frees none of them.
  NAVO_GameplayManager* gm = nullptr;
  NAVO_Player* p = nullptr;
  VEKO_CarController* car = nullptr;
  NAVO_CopsManager* cops = nullptr;
};

TEST_F(NAVO_PlayerTest, HardContactsDamageTheCarAndSoftOnesDoNot) {
  struct Case {
    float speed, impulse, damage;
  };
  // A relative speed of 5 is the first that counts. The damage is the impulse over 3000, so 30000
  // gives 10 and 1500 gives 0.5, whatever the speed above the limit.
  for (Case c : {Case{4.9f, 30000, 0}, Case{5, 30000, 10}, Case{12, 1500, 0.5f}}) {
    p->damage = 0;
    p->OnCollisionEnter(Hit(c.speed, c.impulse));
    EXPECT_NEAR(p->damage, c.damage, 1e-4f) << c.speed << " " << c.impulse;
  }
  p->damage = 0;
  p->damageMP = 2;
  p->OnCollisionEnter(Hit(5, 30000));
  EXPECT_NEAR(p->damage, 20, 1e-4f);
}

TEST_F(NAVO_PlayerTest, ALastHitWrecksTheCarOnce) {
  int wrecked = 0;
  Subscription sub(NAVO_Events::OnLocalPlayerWrecked, [&](NAVO_Player*) { ++wrecked; });
  // 95 + 10 would be 105, so this hit also shows the cap at 100.
  p->damage = 95;
  p->OnCollisionEnter(Hit(8, 30000));
  Frames(3);
  // A second hard hit on the wreck must neither raise the damage nor send the event again.
  p->OnCollisionEnter(Hit(8, 30000));
  EXPECT_EQ(p->damage, 100);
  EXPECT_FALSE(car->canControl);
  EXPECT_FALSE(VEKO_SceneManager::Instance()->activePlayerVehicle);
  EXPECT_EQ(wrecked, 1);
  p->ReleaseFelony();
  p->ReleaseFromBusted();
  EXPECT_FALSE(car->canControl);  // a wrecked car is never released
}

TEST_F(NAVO_PlayerTest, RammingThePoliceMakesThePlayerWantedUpToTheChaseLevel) {
  auto& cop = Cop({200, 0, 0}, false);
  // A ram adds 25 while the felony is below 30 and nothing from 30 on. The sum is not cut at 30:
  // 10 becomes 35.
  for (auto [before, after] : std::vector<std::pair<float, float>>{{10, 35}, {30, 30}, {0, 25}}) {
    p->felony = before;
    p->OnCollisionEnter(Hit(6, 100, &cop.sceneObject()));
    EXPECT_EQ(p->felony, after) << before;
  }
  p->felony = 0;
  // The same contact with an object that has no cop component leaves the felony alone.
  p->OnCollisionEnter(Hit(6, 100, &world.CreateObject("Wall")));
  EXPECT_EQ(p->felony, 0);
}

TEST_F(NAVO_PlayerTest, APoliceCarCloseToASlowPlayerBustsHimInFiveSeconds) {
  Cop(p->transform().position() + engine::Vector3{5, 0, 0}, true);
  int busted = 0;
  Subscription sub(NAVO_Events::OnLocalPlayerBusted, [&](NAVO_Player*) { ++busted; });
  p->felony = 30;
  // 300 steps of 0.02 s are 6 s, a bound that ends the loop if the bust never comes.
  for (int i = 0; i < 300 && !p->busted; ++i) {
    world.Step(0.02f);  // the police car raises the meter itself
  }
  EXPECT_TRUE(p->busted);
  EXPECT_EQ(busted, 1);
  EXPECT_FALSE(car->canControl);
  // 0.3 s of SetUp plus the five seconds of filling the meter.
  EXPECT_NEAR(engine::Time::time(), 5.3f, 0.1f);
  EXPECT_EQ(p->policeFineMoney, 1500);
  Frames(1);
  EXPECT_EQ(p->busting, 0);  // the meter is cleared once control is gone
}

TEST_F(NAVO_PlayerTest, ReleasesFreeTheRightPlayers) {
  int released = 0;
  Subscription sub(NAVO_Events::OnLocalPlayerReleased, [&](NAVO_Player*) { ++released; });
  p->felony = 40;
  p->busting = 30;
  // busting is 30 but busted is still false, so the call must change nothing and send no event.
  p->ReleaseFromBusted();  // only chased: nothing to release
  EXPECT_EQ(p->felony, 40);
  EXPECT_EQ(released, 0);
  p->ReleaseFelony();
  EXPECT_EQ(p->felony, 0);
  EXPECT_EQ(p->busting, 0);
  EXPECT_EQ(released, 1);
}

TEST_F(NAVO_PlayerTest, HeldResetKeyHardResetsAfterThreeSecondsButShortHoldsDoNotAddUp) {
  using engine::Input;
  using engine::KeyCode;
  auto& spawn = *gm->spawnPoint;
  p->transform().SetPosition({60, 0.6f, 60});
  // The extra frame after the key goes up lets the game see the release before the next press.
  auto hold = [&](float seconds) {
    Input::FeedKey(KeyCode::R, true);
    InputFrames(static_cast<int>(seconds / 0.02f));
    Input::FeedKey(KeyCode::R, false);
    InputFrames(1);
  };
  hold(1.5f);
  Seconds(2.1f);  // past the cooldown of the soft reset the press made
  // Two holds of 1.5 s add up to 3 s, so a hold time that survived the release would trigger the
  // hard reset here.
  hold(1.5f);
  EXPECT_GT((p->transform().position() - spawn.transform().position()).magnitude(), 20);
  Seconds(2.1f);
  hold(3.1f);
  EXPECT_LT((p->transform().position() - spawn.transform().position()).magnitude(), 3);
}

TEST_F(NAVO_PlayerTest, ResetKeyIsRefusedWhileThePoliceFillTheMeterAndDuringTheCooldown) {
  using engine::Input;
  using engine::KeyCode;
  p->busting = 10;
  Input::FeedKey(KeyCode::R, true);
  InputFrames(1);
  Input::FeedKey(KeyCode::R, false);
  EXPECT_EQ(informer->text, "You can't reset the vehicle in pursue!");
  EXPECT_EQ(p->resetCooldown, 0);

  p->busting = 0;
  // This frame sees the key released and the meter empty, so the next press counts as a new one.
  InputFrames(1);
  Input::FeedKey(KeyCode::R, true);
  InputFrames(1);
  Input::FeedKey(KeyCode::R, false);
  InputFrames(1);
  EXPECT_GT(p->resetCooldown, 1.9f);
  engine::Vector3 afterFirst = p->transform().position();
  Input::FeedKey(KeyCode::R, true);
  InputFrames(1);
  Input::FeedKey(KeyCode::R, false);
  InputFrames(1);
  // Height is what gives a repeated soft reset away, as it lifts the car.
  EXPECT_LT(p->transform().position().y, afterFirst.y + 1);  // no second lift within the cooldown
}

TEST_F(NAVO_PlayerTest, SpeedingScoresOnlyAfterTwoSecondsAndTheMultiplierCountsTwice) {
  // 150 steps of 0.02 s make 3 s. The first two earn nothing and the third earns 210 points, one
  // per unit of speed and second. The tolerance of 2.5 is less than the 4.2 points of a single
  // step, so the delay is pinned to the frame.
  car->speed = 210;
  // The car controller rewrites its speed every frame; drive the score step directly, on the wheels.
  for (int i = 0; i < 150; ++i) {
    for (auto& axle : car->AxleManager()->Axles()) axle->isGrounded = true;
    world.time().deltaTime = 0.02f;
    p->Scores();
  }
  EXPECT_NEAR(p->score_Speed, 210 * 1.0f, 2.5f);
  p->score_Speed = 10;
  p->score_Drift = 10;
  p->score_Stunt = 10;
  p->scoreMultiplier = 2;
  // (10 + 10 + 10) x 2 = 60.
  EXPECT_FLOAT_EQ(p->Score(), 60);
}

TEST_F(NAVO_PlayerTest, SpeedAndDriftAreEarnedOnTheWheelsAndAFallingCarEarnsNothing) {
  // The last three flags say whether that score is above zero after 3 s of the given state.
  struct Case {
    const char* what;
    bool grounded;
    float verticalSpeed;  // m/s
    bool speed, stunt, drift;
  };
  const Case cases[] = {
      {"on the road", true, 0, true, false, true},
      {"in a jump", false, -5, false, true, false},
      {"falling out of the city", false, -40, false, false, false},
  };
  VEKO_Axle* rear = car->RearAxle();
  ASSERT_NE(rear, nullptr);
  ASSERT_NE(rear->leftWheelCollider.get(), nullptr);
  engine::RigidBody* body = car->Rigid();
  ASSERT_NE(body, nullptr);
  for (const Case& c : cases) {
    p->score_Speed = p->score_Stunt = p->score_Drift = 0;
    // The timers go back to zero with the scores, or time gathered in one case would shorten the
    // delay in the next.
    p->speedingTime = p->stuntingTime = p->driftingTime = 0;
    // The physics step rewrites these every frame; the score step is driven directly.
    for (int i = 0; i < 150; ++i) {
      for (auto& axle : car->AxleManager()->Axles()) axle->isGrounded = c.grounded;
      body->SetVelocity({0, c.verticalSpeed, 0});
      // Sideways slip is set in the airborne cases too, so those show that drifting needs ground
      // contact and not just slip.
      rear->leftWheelCollider->wheelSlipAmountSideways = 0.5f;
      car->speed = 210;
      world.time().deltaTime = 0.02f;
      p->Scores();
    }
    EXPECT_EQ(p->score_Speed > 0, c.speed) << c.what;
    EXPECT_EQ(p->score_Stunt > 0, c.stunt) << c.what;
    EXPECT_EQ(p->score_Drift > 0, c.drift) << c.what;
  }
}

TEST_F(NAVO_PlayerTest, NoControlClearsTheMetersAndTimers) {
  // The values start above zero so that a frame without control has something to clear.
  p->busting = 50;
  p->resetHoldTime = 2;
  p->speedingTime = 3;
  car->canControl = false;
  Frames(1);
  EXPECT_EQ(p->busting, 0);
  EXPECT_EQ(p->resetHoldTime, 0);
  EXPECT_EQ(p->speedingTime, 0);
}

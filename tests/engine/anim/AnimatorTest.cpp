/*
 * Runs an Animator over a small two-layer controller built in code. Tests set parameters, step
 * frames and then read the current state, its normalized time and the height of the "Body" child,
 * which the base layer's clips pose. Conditions are looked at when a frame runs, whereas Play()
 * changes state at once. Clip lengths, heights and frame steps are chosen so that each expected
 * number can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "support/Harness.h"

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Animator;
using engine::AnimatorController;

namespace {

using PT = AnimatorController::ParameterType;
using CM = AnimatorController::ConditionMode;

// Moves the object at `path` in a straight line from `from` to `to` over the clip's length, so its
// local y tells how far the clip has played.
std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, const std::string& path, float from,
                                    float to, AnimationClip::WrapMode wrap = AnimationClip::WrapMode::Once) {
  auto c = std::make_shared<AnimationClip>();
  c->SetName(name);
  c->length = length;
  c->wrapMode = wrap;
  c->SetCurve(path, "Transform.localPosition.y", AnimationCurve::Linear(0, from, length, to));
  return c;
}

// The driver: idles, reverses while "Reversing" is set, flinches once per "Hit" and then idles again.
std::shared_ptr<AnimatorController> Driver() {
  auto c = std::make_shared<AnimatorController>();
  c->parameters = {{"Steer", PT::Float, 0}, {"Reversing", PT::Bool, 0}, {"Gear", PT::Int, 1}, {"Hit", PT::Trigger, 0}};
  AnimatorController::Layer base;
  base.defaultState = "Idle";
  // Each clip leaves a recognisable height on Body: Idle holds 0, Reverse climbs from 0 to 2 and
  // Danger holds 5. Danger's 0.45 falls between steps of 0.1, so rounding cannot shift the frame
  // on which it ends.
  base.states = {{"Idle", Clip("idle", 1, "Body", 0, 0, AnimationClip::WrapMode::Loop), 1},
                 {"Reverse", Clip("reverse", 1, "Body", 0, 2), 1},
                 {"Danger", Clip("danger", 0.45f, "Body", 5, 5), 1}};
  // The last two values of a transition say whether it waits for an exit time and at which
  // normalized time. Danger has no condition and leaves for Idle once it has played through; the
  // others go as soon as their condition holds.
  base.transitions = {{"Idle", "Reverse", {{"Reversing", CM::If, 0}}, false, 1},
                      {"Reverse", "Idle", {{"Reversing", CM::IfNot, 0}}, false, 1},
                      {"Any", "Danger", {{"Hit", CM::If, 0}}, false, 1},
                      {"Danger", "Idle", {}, true, 1}};
  AnimatorController::Layer hands;
  hands.name = "Hands";
  // These states have no clip, so this layer changes state without posing anything.
  hands.states = {{"Grip", nullptr, 1}, {"Shift", nullptr, 2}};
  hands.transitions = {{"Grip", "Shift", {{"Gear", CM::Greater, 1}}, false, 1}};
  c->layers = {base, hands};
  return c;
}

class AnimatorTest : public testing_support::WorldTest {
 protected:
  AnimatorTest() {
    root.CreateChild("Body");
    animator.runtimeAnimatorController = Driver();
  }
  float BodyY() { return root.Find("Body")->transform().localPosition().y; }

  // Must stay declared above `animator`, which is initialised from it; both exist before the
  // constructor body runs.
  engine::SceneObject& root = world.CreateObject("Driver");
  Animator& animator = root.AddComponent<Animator>();
};

}  // namespace

TEST_F(AnimatorTest, ParametersReadBackWhatWasSet) {
  EXPECT_EQ(animator.GetInteger("Gear"), 1);  // controller default
  animator.SetFloat("Steer", -0.4f);
  animator.SetBool("Reversing", true);
  animator.SetInteger("Gear", 3);
  EXPECT_FLOAT_EQ(animator.GetFloat("Steer"), -0.4f);
  EXPECT_TRUE(animator.GetBool("Reversing"));
  EXPECT_EQ(animator.GetInteger("Gear"), 3);
  // A trigger reads back through GetBool() while it waits to be used.
  animator.SetTrigger("Hit");
  EXPECT_TRUE(animator.GetBool("Hit"));
  animator.ResetTrigger("Hit");
  EXPECT_FALSE(animator.GetBool("Hit"));
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersLogOncePerName) {
  // A wrong type is reported just like an unknown name, and neither call may change a value:
  // "Reversing" is still false after five attempts to set it as a float.
  for (int i = 0; i < 5; ++i) {
    animator.SetBool("Steering", true);
    animator.SetFloat("Reversing", 1);  // a bool, not a float
  }
  EXPECT_EQ(log.Count("Parameter 'Steering' does not exist."), 1);
  EXPECT_EQ(log.Count("Parameter 'Reversing' does not exist."), 1);
  EXPECT_FALSE(animator.GetBool("Steering"));
  EXPECT_FALSE(animator.GetBool("Reversing"));

  // With no controller, three different calls share one warning, and the frames below must still
  // run.
  auto& bare = world.CreateObject("Bare").AddComponent<Animator>();
  bare.SetBool("x", true);
  bare.SetFloat("y", 1);
  bare.Play("Idle");
  EXPECT_EQ(log.Count("has no controller"), 1);
  Frames(2);
}

TEST_F(AnimatorTest, ConditionsMoveBetweenStatesAndClipsPoseChildren) {
  Frames(1);
  EXPECT_TRUE(animator.IsInState("Idle"));
  animator.SetBool("Reversing", true);
  Frames(1, 0.1f);  // the transition fires; the new state starts at 0
  EXPECT_TRUE(animator.IsInState("Reverse"));
  EXPECT_NEAR(BodyY(), 0.0f, 1e-4);
  // The entering frame left the time at 0, so five steps of 0.1 give 0.5 of a clip one second
  // long.
  Frames(5, 0.1f);
  EXPECT_NEAR(BodyY(), 1.0f, 1e-4);  // half of the 0 -> 2 move
  EXPECT_NEAR(animator.currentNormalizedTime(), 0.5f, 1e-4);
  // Reverse has no exit time to wait for, so it is left halfway through on the next frame.
  animator.SetBool("Reversing", false);
  Frames(1, 0.1f);
  EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatFires) {
  Frames(1);
  animator.SetTrigger("Hit");
  // Taking the transition uses up the trigger in that same frame, which is why it reads false
  // below.
  Frames(1, 0.1f);
  EXPECT_TRUE(animator.IsInState("Danger"));
  EXPECT_FALSE(animator.GetBool("Hit"));
  EXPECT_NEAR(BodyY(), 5.0f, 1e-4);
  // Any-state transitions do not re-enter the state they lead to, so a trigger set now waits.
  animator.SetTrigger("Hit");
  Frames(1, 0.1f);
  EXPECT_TRUE(animator.IsInState("Danger"));
  EXPECT_TRUE(animator.GetBool("Hit"));
  // Danger was entered at 0 and has played 0.1; four more steps reach 0.5, past its 0.45. Idle is
  // then current for one frame boundary before the waiting trigger is taken.
  Frames(4, 0.1f);  // exit time reached: back to Idle, then the waiting trigger fires again
  EXPECT_TRUE(animator.IsInState("Idle"));
  Frames(1, 0.1f);
  EXPECT_TRUE(animator.IsInState("Danger"));
  EXPECT_FALSE(animator.GetBool("Hit"));
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtATimeAndReplaysTheCurrentOne) {
  Frames(1);
  animator.Play("Reverse", 0, 0.5f);
  EXPECT_TRUE(animator.IsInState("Reverse"));
  EXPECT_NEAR(animator.currentNormalizedTime(), 0.5f, 1e-5);
  // Play() ignores conditions, but the next frame does not: with "Reversing" false, Reverse would
  // go straight back to Idle.
  animator.SetBool("Reversing", true);  // keeps it there
  Frames(2, 0.1f);
  // From 0.5, two steps of 0.1 reach 0.7, and 0.7 of the climb to 2 is 1.4.
  EXPECT_NEAR(BodyY(), 1.4f, 1e-4);
  animator.Play("Reverse");  // already playing it: left alone
  EXPECT_NEAR(animator.currentNormalizedTime(), 0.7f, 1e-4);
  // An explicit time restarts even the current state, unlike the call above that gave none.
  animator.Play("", -1, 0);  // replay the current state
  EXPECT_NEAR(animator.currentNormalizedTime(), 0.0f, 1e-6);
  Frames(1, 0.1f);
  EXPECT_NEAR(BodyY(), 0.2f, 1e-4);
  animator.Play(0, -1, 0.5f);  // state id 0 is the current state too
  EXPECT_NEAR(animator.currentNormalizedTime(), 0.5f, 1e-6);
  // States can also be addressed by the hash of their name; this jump needs no "Hit" trigger.
  animator.Play(Animator::StringToHash("Danger"), 0, 0);
  EXPECT_TRUE(animator.IsInState("Danger"));
}

TEST_F(AnimatorTest, PlayFindsTheLayerOrReportsAMissingState) {
  animator.Play("Shift");  // layer -1: the first layer that has it
  EXPECT_TRUE(animator.IsInState("Shift", 1));
  // No frame has run yet, but the base layer is already in its default state, and playing on
  // another layer leaves it there.
  EXPECT_TRUE(animator.IsInState("Idle", 0));
  animator.Play("Moonwalk");
  animator.Play("Moonwalk");
  EXPECT_EQ(log.Count("'Moonwalk' could not be found"), 1);
  // Idle exists, but not on a layer 7; the request is logged and no layer moves.
  animator.Play("Idle", 7);
  EXPECT_TRUE(log.Contains("layer 7 does not exist"));
  EXPECT_TRUE(animator.IsInState("Shift", 1));
}

TEST_F(AnimatorTest, SpeedAndUpdateModeSetThePace) {
  animator.Play("Reverse", 0, 0);
  animator.SetBool("Reversing", true);
  animator.speed = 2;
  // At double speed a step of 0.1 advances the one-second clip by 0.2.
  Frames(1, 0.1f);
  EXPECT_NEAR(animator.currentNormalizedTime(), 0.2f, 1e-4);
  engine::Time::SetTimeScale(0);
  Frames(1, 0.1f);
  EXPECT_NEAR(animator.currentNormalizedTime(), 0.2f, 1e-4);  // the game is paused
  // Unscaled time ignores the zero time scale, but the animator's own speed still applies: 0.2 + 2
  // * 0.1 = 0.4.
  animator.updateMode = Animator::UpdateMode::UnscaledTime;
  Frames(1, 0.1f);
  EXPECT_NEAR(animator.currentNormalizedTime(), 0.4f, 1e-4);  // menus keep animating
  // The time scale is set through a static call and belongs to no single animator, so it is put
  // back.
  engine::Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, ReEnablingStartsOverFromTheDefaultState) {
  animator.Play("Reverse", 0, 0.3f);
  animator.SetInteger("Gear", 4);
  animator.SetEnabled(false);
  Frames(1);
  animator.SetEnabled(true);
  // The reset to Idle is visible at once, without a frame in between; the 0.3 of Reverse is
  // forgotten.
  EXPECT_TRUE(animator.IsInState("Idle"));
  EXPECT_EQ(animator.GetInteger("Gear"), 4);  // values set by code survive
}

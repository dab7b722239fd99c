/*
 * Checks animation clips from curve to scene: sampling a clip looks up a child by path, then a
 * property by component and name, and writes the curve's value at that time. Transform values,
 * fields listed in CD_FIELDS and properties registered with a setter are all reached this way.
 * Later tests cover wrapping of playing time, loading clips and controllers from JSON in a
 * temporary asset folder, and the Animation component that plays clips by name. Targets that
 * cannot be resolved are logged once and skipped.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Assets.h"
#include "support/Harness.h"

using engine::AnimatedProperties;
using engine::AnimationClip;
using engine::AnimationCurve;

namespace anim_test {

// Stands in for a camera: its field of view is reached only through a registered setter.
class LensProbe : public engine::Component {
 public:
  // Holds its value in a private field and lists no CD_FIELDS, so without the setter registered in
  // ClipTest a curve could not reach it.
  CD_COMPONENT(LensProbe, engine::Component)
  void SetFieldOfView(float v) { fov_ = v; }
  float fieldOfView() const { return fov_; }

 private:
  float fov_ = 60;
};

// A designer field that clips reach by name without any registration.
class FovHolder : public engine::Component {
 public:
  CD_COMPONENT(FovHolder, engine::Component)
  float FOV = 30;
  int steps = 0;
  bool lit = false;
  CD_FIELDS(FOV, steps, lit)
};

}  // namespace anim_test

// Curves name these components without their namespace, as in "LensProbe.fieldOfView".
CD_REGISTER(anim_test::LensProbe)
CD_REGISTER(anim_test::FovHolder)

namespace {

class ClipTest : public testing_support::TempAssetsTest {
 protected:
  ClipTest() {
    // Registered in the constructor so the setter is in place before a test body samples its first
    // clip.
    AnimatedProperties::Register<anim_test::LensProbe>("fieldOfView",
                                                       [](anim_test::LensProbe& c, float v) { c.SetFieldOfView(v); });
  }
};

}  // namespace

TEST_F(ClipTest, SamplesTransformPoseOfChildren) {
  auto& rig = world.CreateObject("Rig");
  auto& pivot = rig.CreateChild("Pivot");
  AnimationClip clip;
  clip.length = 2;
  // The path is relative to the object passed to SampleAnimation(); an empty path, as for the
  // scale below, means that object itself.
  clip.SetCurve("Pivot", "Transform.localPosition.z", AnimationCurve::Linear(0, 0, 2, -10));
  clip.SetCurve("Pivot", "Transform.localEulerAngles.y", AnimationCurve::Linear(0, 0, 2, 90));
  clip.SetCurve("", "Transform.localScale.x", AnimationCurve::Linear(0, 1, 2, 3));
  // Time 1 is halfway through curves that run from 0 to 2, so z is -5, the angle 45 and the scale
  // 2.
  clip.SampleAnimation(rig, 1);
  EXPECT_NEAR(pivot.transform().localPosition().z, -5.0f, 1e-4);
  EXPECT_NEAR(pivot.transform().localEulerAngles().y, 45.0f, 1e-3);
  EXPECT_NEAR(rig.transform().localScale().x, 2.0f, 1e-4);
  EXPECT_EQ(pivot.transform().localPosition().x, 0.0f);  // axes without a curve keep their values
}

TEST_F(ClipTest, DrivesRegisteredAndDesignerProperties) {
  auto& cam = world.CreateObject("Camera");
  auto& lens = cam.AddComponent<anim_test::LensProbe>();
  auto& holder = cam.AddComponent<anim_test::FovHolder>();
  AnimationClip clip;
  clip.SetCurve("", "LensProbe.fieldOfView", AnimationCurve::Linear(0, 60, 1, 30));
  clip.SetCurve("", "FovHolder.FOV", AnimationCurve::Linear(0, 20, 1, 40));
  clip.SetCurve("", "FovHolder.steps", AnimationCurve::Linear(0, 0, 1, 10));
  clip.SetCurve("", "FovHolder.lit", AnimationCurve::Linear(0, 0, 1, 1));
  // At 0.75 the lens is at 60 - 0.75 * 30 = 37.5 and FOV at 20 + 0.75 * 20 = 35. The steps curve
  // gives 7.5, which rounds to 8 where truncation would give 7.
  clip.SampleAnimation(cam, 0.75f);
  EXPECT_NEAR(lens.fieldOfView(), 37.5f, 1e-4);
  EXPECT_NEAR(holder.FOV, 35.0f, 1e-4);
  EXPECT_EQ(holder.steps, 8);  // whole numbers are rounded
  EXPECT_TRUE(holder.lit);
  // "enabled" is not among the holder's CD_FIELDS, yet a curve can drive it; the constant 0
  // switches the component off.
  clip.SetCurve("", "FovHolder.enabled", AnimationCurve::Constant(0, 1, 0));
  clip.SampleAnimation(cam, 0.5f);
  EXPECT_FALSE(holder.enabled());
}

TEST_F(ClipTest, UnknownTargetsAreSkippedWithOneLineEach) {
  auto& obj = world.CreateObject("Thing");
  AnimationClip clip;
  clip.SetName("wobble");
  // The three curves fail at different stages: no such child, no such axis on the transform, no
  // such component.
  clip.SetCurve("Missing/Child", "Transform.localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));
  clip.SetCurve("", "Transform.localPosition.w", AnimationCurve::Linear(0, 0, 1, 1));
  clip.SetCurve("", "Nothing.here", AnimationCurve::Linear(0, 0, 1, 1));
  // Sampling happens once per frame in play, so a bad curve must not log again each time; three
  // passes still give one line per curve.
  for (int i = 0; i < 3; ++i) clip.SampleAnimation(obj, 0.5f);
  EXPECT_EQ(log.Count("no object \"Missing/Child\""), 1);
  EXPECT_EQ(log.Count("\"Transform.localPosition.w\" cannot be animated"), 1);
  EXPECT_EQ(log.Count("\"Nothing.here\" cannot be animated"), 1);
}

TEST_F(ClipTest, WrapModesMapPlayingTime) {
  AnimationClip c;
  c.length = 2;
  struct Case {
    AnimationClip::WrapMode mode;
    float t, wrapped;
  };
  using W = AnimationClip::WrapMode;
  // With a length of 2, Loop takes 5 to 5 - 2 * 2 = 1, and PingPong at 3 is on its way back, at 4
  // - 3 = 1. Once and ClampForever hold at the nearer end.
  const Case cases[] = {
      {W::Once, 3, 2}, {W::ClampForever, -1, 0}, {W::Loop, 5, 1}, {W::PingPong, 3, 1}, {W::PingPong, 1.5f, 1.5f}};
  for (const Case& k : cases) {
    c.wrapMode = k.mode;
    EXPECT_NEAR(c.WrapTime(k.t), k.wrapped, 1e-5) << static_cast<int>(k.mode) << " at " << k.t;
  }
  // An empty clip has nothing to wrap around, so any remainder by its length must be avoided; the
  // time is simply 0.
  c.length = 0;
  EXPECT_EQ(c.WrapTime(1), 0.0f);
}

TEST_F(ClipTest, LoadsClipsAndControllersFromData) {
  testing_support::WriteFile(assets.File("animations/cine_fov.json"), R"({
    "wrapMode": "Loop",
    "curves": [{"path": "", "property": "FovHolder.FOV", "curve": [[0, 30], [4, 50]]}]
  })");
  // The second transition names a state and a parameter that do not exist. The controller must
  // still load, with both mistakes logged.
  testing_support::WriteFile(assets.File("animations/toast.controller.json"), R"({
    "parameters": [{"name": "Show", "type": "Trigger"}],
    "layers": [{"states": [{"name": "Hidden"}, {"name": "Shown", "clip": "cine_fov"}],
                "transitions": [{"from": "Any", "to": "Shown", "conditions": [{"parameter": "Show", "mode": "If"}]},
                                {"from": "Shown", "to": "Gone", "conditions": [{"parameter": "Hide", "mode": "If"}]}]}]
  })");
  auto clip = engine::Assets::Load<AnimationClip>("cine_fov");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->length, 4.0f);  // from the last key when not given
  EXPECT_TRUE(clip->isLooping());
  auto ctrl = engine::Assets::Load<engine::AnimatorController>("toast");
  ASSERT_TRUE(ctrl);
  ASSERT_EQ(ctrl->layers.size(), 1u);
  // Compares pointers: the controller's state shares the clip loaded above by the same name and
  // does not hold its own copy.
  EXPECT_EQ(ctrl->layers[0].states[1].clip, clip);
  EXPECT_TRUE(log.Contains("\"Shown\" -> \"Gone\" names a missing state"));
  EXPECT_TRUE(log.Contains("missing parameter \"Hide\""));
  EXPECT_FALSE(engine::Assets::Load<AnimationClip>("absent"));
  // The second failed load stays silent, hence the single log line below.
  EXPECT_FALSE(engine::Assets::Load<AnimationClip>("absent"));
  EXPECT_EQ(log.Count("absent"), 1);
}

TEST_F(ClipTest, LegacyAnimationPlaysClipsByName) {
  auto& cam = world.CreateObject("Cinematic");
  auto& holder = cam.AddComponent<anim_test::FovHolder>();
  auto& anim = cam.AddComponent<engine::Animation>();
  auto zoom = std::make_shared<AnimationClip>();
  zoom->SetName("zoom");
  zoom->length = 1;
  zoom->SetCurve("", "FovHolder.FOV", AnimationCurve::Linear(0, 60, 1, 20));
  anim.clips = {zoom};
  EXPECT_FALSE(anim.Play());  // no default clip
  EXPECT_FALSE(anim.Play("pan"));
  EXPECT_FALSE(anim.Play("pan"));
  EXPECT_EQ(log.Count("no clip \"pan\""), 1);
  ASSERT_TRUE(anim.Play("zoom"));
  EXPECT_TRUE(anim.IsPlaying("zoom"));
  // Five steps of 0.1 reach 0.5, so FOV is 60 - 0.5 * 40 = 40. Six more go past the length of 1
  // and stop playback.
  Frames(5, 0.1f);
  EXPECT_NEAR(holder.FOV, 40.0f, 1e-3);
  Frames(6, 0.1f);
  EXPECT_FALSE(anim.isPlaying());
  EXPECT_NEAR(holder.FOV, 20.0f, 1e-3);  // a clip that plays once ends on its last value
}

/*
 * Loads clips from JSON and applies their curves to an object hierarchy. LoadAsset fills the clip
 * and settles its length, WrapTime maps running time into that length, and SampleAnimation passes
 * each curve's value to AnimatedProperties::Apply. SampleAnimation does not wrap the time itself,
 * so the caller does that first.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/anim/AnimatedProperties.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {
// The comma expression makes the registration part of a constant's initialiser, so no explicit
// call is needed.
const bool kLoaderRegistered = (Assets::RegisterLoader<AnimationClip>(&AnimationClip::LoadAsset), true);
}  // namespace

void AnimationClip::SetCurve(std::string path, std::string property, AnimationCurve curve) {
  // Path and property together identify a curve; setting the pair again replaces the curve in
  // place.
  for (Binding& b : curves)
    if (b.path == path && b.property == property) {
      b.curve = std::move(curve);
      return;
    }
  curves.push_back({std::move(path), std::move(property), std::move(curve)});
}

float AnimationClip::WrapTime(float t) const {
  // Written as a negation so that a NaN length is caught too.
  if (!(length > 0) || !std::isfinite(t)) return 0.0f;
  switch (wrapMode) {
    case WrapMode::Loop: return Mathf::Repeat(t, length);
    case WrapMode::PingPong: return Mathf::PingPong(t, length);
    case WrapMode::Once:
    case WrapMode::ClampForever: break;
  }
  // With length 2, a time of 2.5 becomes 2 and a negative time becomes 0.
  return std::clamp(t, 0.0f, length);
}

void AnimationClip::SampleAnimation(SceneObject& root, float time) const {
  for (const Binding& b : curves) {
    SceneObject* target = b.path.empty() ? &root : root.Find(b.path);
    bool applied = target && AnimatedProperties::Apply(*target, b.property, b.curve.Evaluate(time));
    if (applied) continue;
    // Each path and property pair is reported once per clip, and the remaining curves are still
    // applied. The root is not part of the key, so the same gap under a second root is not logged.
    std::string key = b.path + "|" + b.property;
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) continue;
    reported_.push_back(key);
    if (!target) Log::Warning("Animation clip \"{}\": no object \"{}\" below \"{}\"", name(), b.path, root.name());
    else
      Log::Warning("Animation clip \"{}\": \"{}\" cannot be animated on \"{}\"", name(), b.property, target->name());
  }
}

std::shared_ptr<AnimationClip> AnimationClip::LoadAsset(std::string_view name) {
  std::string path = Assets::PathOf("animations/" + std::string(name) + ".json");
  Json j;
  SerialContext ctx;
  if (!Assets::ReadObjectFile(path, name, "animation clip", j, ctx)) return nullptr;
  auto clip = std::make_shared<AnimationClip>();
  clip->SetName(std::string(name));
  FieldVisitor v(FieldVisitor::Mode::Read, j, ctx);
  clip->VisitFields(v);
  // The JSON is asked, as the field alone cannot tell a missing length from a written one. Curves
  // whose last keys lie at 1 and 2.5 seconds give 2.5.
  if (!j.contains("length")) {
    float end = 0;
    for (const Binding& b : clip->curves)
      if (b.curve.length() > 0) end = std::max(end, b.curve[b.curve.length() - 1].time);
    clip->length = end;
  }
  if (!std::isfinite(clip->length) || clip->length < 0) {
    ctx.Error("length must be 0 or more seconds");
    clip->length = 0;
  }
  return clip;
}

}  // namespace engine

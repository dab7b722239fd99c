#pragma once
// Curves over time that animate the transforms and component properties of an object and its children.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/math/AnimationCurve.h"

namespace engine {

class SceneObject;

class AnimationClip : public Asset {
 public:
  CD_TYPE(AnimationClip, engine::Asset)
  enum class WrapMode { Once, Loop, PingPong, ClampForever };

  // One animated value: the object at `path` below the animated root ("" is the root itself) and its
  // property, "Transform.localPosition.x" or "TypeName.property".
  struct Binding {
    std::string path;
    std::string property;
    AnimationCurve curve;
    CD_PLAIN_FIELDS(path, property, curve)
  };

  float length = 1;  ///< s
  WrapMode wrapMode = WrapMode::Once;
  std::vector<Binding> curves;
  CD_FIELDS(length, wrapMode, curves)

  void SetCurve(std::string path, std::string property, AnimationCurve curve);
  bool isLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }
  // Time inside the clip for a playing time `t` (s) under the wrap mode.
  float WrapTime(float t) const;
  // Applies every curve at clip time `time` to the objects below `root`; unknown paths and properties
  // are skipped (logged once per clip and binding).
  void SampleAnimation(SceneObject& root, float time) const;

  // The asset loader: "animations/<name>.json".
  static std::shared_ptr<AnimationClip> LoadAsset(std::string_view name);

 private:
  mutable std::vector<std::string> reported_;
};

}  // namespace engine

CD_ENUM_NAMES(engine::AnimationClip::WrapMode, "Once", "Loop", "PingPong", "ClampForever")

template <>
struct engine::FieldIO<std::shared_ptr<engine::AnimationClip>> : engine::AssetNameFieldIO<engine::AnimationClip> {};

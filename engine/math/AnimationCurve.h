#pragma once
// Keyed curve with Hermite segments; values beyond the first and last key are held.
// Tangents are slopes (value per time); an infinite tangent makes its segment a step holding the left value.
#include <cstddef>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float v);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;
  // Returns the index, keys stay sorted by time; -1 (and no change) when a key already sits at that time.
  int AddKey(Keyframe key);
  int AddKey(float time, float value);  // flat tangents
  void RemoveKey(int index);            // out-of-range indices are ignored
  // Replaces the key, re-sorting; ignored when another key already sits at the new time.
  void MoveKey(int index, Keyframe key);
  // Sets both tangents to the mean slope of the neighbouring segments; weight 0..1 flattens them towards 0.
  void SmoothTangents(int index, float weight);
  int length() const { return static_cast<int>(keys_.size()); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  void SetKeys(std::vector<Keyframe> keys);
  const Keyframe& operator[](int i) const { return keys_[static_cast<size_t>(i)]; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine

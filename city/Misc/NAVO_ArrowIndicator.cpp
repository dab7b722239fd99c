/*
 * Each frame the arrow is put at the root, turned a step towards its target, flattened to yaw plus
 * a small tilt, and only then moved out to its place ahead of the root. The rotation step reads
 * the position, so the order matters.
 */
#include "city/Misc/NAVO_ArrowIndicator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

CD_REGISTER(NAVO_ArrowIndicator)

namespace {
constexpr float kTurnRate = 5;     // fraction of the way turned per second
constexpr float kMaxTiltDeg = 20;  // pitch the arrow takes when its aim leaves the horizontal
constexpr float kZeroSqr = 1e-10f;
}  // namespace

void NAVO_ArrowIndicator::Update() {
  using engine::Quaternion;
  using engine::Vector3;
  if (!root) root.Reset(transform().root());
  engine::Transform* r = root.get();
  if (!r) {
    engine::Log::Error("Root couldn't found for this {}, please select root of this arrow indicator item!",
                       sceneObject().name());
    return;
  }
  engine::Transform& t = transform();
  const float dt = engine::Time::deltaTime();
  t.SetPosition(r->position());
  const Vector3 placement = offset + extraOffset;
  // The zero vector means no target, so a target exactly at the world origin is not aimed at; the
  // arrow eases to the identity rotation.
  if (target.sqrMagnitude() < kZeroSqr) {
    t.SetLocalRotation(Quaternion::Slerp(t.rotation(), Quaternion::identity(), dt * kTurnRate));
  } else {
    const Vector3 v = Quaternion::LookRotation(t.forward(), Vector3::up()) * placement;
    const Vector3 dir = target - (t.position() - v);
    if (dir.sqrMagnitude() >= kZeroSqr) {
      const Quaternion aim = Quaternion::LookRotation(dir, Vector3::up());
      // Eases out: at 0.02 s per frame it covers 0.1 of the remaining turn.
      t.SetRotation(Quaternion::Slerp(t.rotation(), aim, dt * kTurnRate));
    }
    const Quaternion now = t.rotation();
    const float yaw = now.eulerAngles().y;
    const Quaternion flat = Quaternion::Euler(0, yaw, 0);
    // Nearly equal rotations count as zero angle; the absolute value is needed because a
    // quaternion and its negative are the same rotation.
    float a = std::fabs(Quaternion::Dot(now, flat)) > 0.999999f ? 0.0f : Quaternion::Angle(now, flat);
    // Roll is dropped and pitch replaced: an angle of 90 degrees gives a tilt of 10.
    t.SetRotation(Quaternion::Euler(kMaxTiltDeg * engine::Mathf::Clamp01(std::fabs(a) / 180.0f), yaw, 0));
  }
  const Vector3 heading = Quaternion::LookRotation(r->forward(), Vector3::up()) * placement;
  t.SetPosition(t.position() + heading);
}

#include "engine/physics/wheel/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

CD_REGISTER(engine::WheelCollider)

namespace engine {
namespace {

constexpr float kAngularVelocityToRpm = 60.0f / (2.0f * Mathf::PI);
constexpr float kSlipSpeedFloor = 1.0f;      // m/s; below it slips are measured against this speed
constexpr float kSidewaysSlipDegrees = 15;   // one unit of sideways slip; the presets' 0.4 peaks at 6 degrees
constexpr float kCapShare = 0.6f;            // most of the sideways patch speed one step's curve force removes
constexpr float kRollingPerDamping = 0.01f;  // rolling-resistance coefficient per unit of wheel damping rate
constexpr float kHoldSpeed = 0.2f;           // m/s; below it the patch sticks
constexpr float kReleaseSpeed = 0.5f;        // m/s; a sticking patch lets go above it
constexpr float kHoldDamping = 0.5f;         // share of the patch speed one step's hold removes
constexpr float kHoldSpring = 0.2f;          // share of the patch drift one step's hold pulls back

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

}  // namespace

WheelCollider::WheelCollider() { SetReceivesUpdates(false); }

void WheelCollider::OnEnable() { PhysicsWorld::Of(*this).AddWheel(*this); }

void WheelCollider::OnDisable() {
  if (physicsWorld()) physicsWorld()->RemoveWheel(*this);
  grounded_ = false;
  holding_ = false;
  omega_ = 0;
  rpm_ = 0;
  groundRays_.Clear();
}

void WheelCollider::ReportBadValue(const char* what) const {
  if (reported_) return;
  reported_ = true;
  Log::Error("WheelCollider on {}: {} is not usable; a safe value is used instead", owner() ? owner()->name() : "?",
             what);
}

float WheelCollider::ValidRadius() const {
  if (std::isfinite(radius) && radius > 0.01f) return radius;
  ReportBadValue("radius");
  return std::isfinite(radius) && radius > 0 ? 0.01f : 0.5f;
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold) {
  if (!std::isfinite(speedThreshold) || speedThreshold < 0 || stepsBelowThreshold < 1 || stepsAboveThreshold < 1) {
    Log::Warning("WheelCollider on {}: sub-steps ({}, {}, {}) are not usable; keeping ({}, {}, {})",
                 owner() ? owner()->name() : "?", speedThreshold, stepsBelowThreshold, stepsAboveThreshold,
                 speedThreshold_, stepsBelow_, stepsAbove_);
    return;
  }
  speedThreshold_ = speedThreshold;
  stepsBelow_ = std::min(stepsBelowThreshold, 100);
  stepsAbove_ = std::min(stepsAboveThreshold, 100);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  position = hubPosition();
  rotation = transform().rotation() * Quaternion::Euler(spinAngle_, Finite(steerAngle, 0), 0);
}

Vector3 WheelCollider::hubPosition() const {
  const Transform& t = transform();
  float travel = std::max(0.0f, Finite(suspensionDistance, 0));
  return t.TransformPoint(center) - t.up() * (travel - compression_);
}

Vector3 WheelCollider::hubLocalPosition() const {
  float travel = std::max(0.0f, Finite(suspensionDistance, 0));
  return {center.x, center.y - (travel - compression_), center.z};
}

Bounds WheelCollider::localBounds() const {
  float r = std::isfinite(radius) ? std::fabs(radius) : 0.0f;
  return Bounds(center, Vector3::one() * (2 * r));
}

Vector3 WheelCollider::ClosestPoint(Vector3 position) const {
  Vector3 hub;
  Quaternion q;
  GetWorldPose(hub, q);
  float r = std::isfinite(radius) ? std::fabs(radius) : 0.0f;
  Vector3 d = position - hub;
  float len = d.magnitude();
  return len <= r ? position : hub + d * (r / len);
}

void WheelCollider::Simulate(RigidBody& body, float dt) {
  PhysicsWorld* pw = physicsWorld();
  if (!pw || !(dt > 0)) return;
  const Transform& t = transform();

  // Inputs, guarded: nothing that is not finite reaches the body.
  float motor = motorTorque, brake = brakeTorque, steer = steerAngle;
  if (!std::isfinite(motor)) {
    ReportBadValue("motorTorque");
    motor = 0;
  }
  if (!std::isfinite(brake)) {
    ReportBadValue("brakeTorque");
    brake = 0;
  }
  if (!std::isfinite(steer)) {
    ReportBadValue("steerAngle");
    steer = 0;
  }
  brake = std::max(0.0f, brake);
  float r = ValidRadius();
  float m = mass;
  if (!std::isfinite(m) || m <= 0) {
    ReportBadValue("mass");
    m = 20;
  }
  float travel = suspensionDistance;
  if (!std::isfinite(travel) || travel < 0) {
    ReportBadValue("suspensionDistance");
    travel = 0;
  }
  float spring = Finite(suspensionSpring.spring, 0), damper = Finite(suspensionSpring.damper, 0);
  float target = std::clamp(Finite(suspensionSpring.targetPosition, 0.5f), 0.0f, 1.0f);
  float damping = std::max(0.0f, Finite(wheelDampingRate, 0));
  float inertia = 0.5f * m * r * r;

  if (body.IsSleeping()) {
    if (std::fabs(motor) < 1e-3f) {
      omega_ = 0;
      rpm_ = 0;
      return;
    }
    body.WakeUp();
  }

  // The wheel's axes, read once: nothing in the step moves its transform.
  const Quaternion rot = t.rotation();
  const Vector3 up = rot * Vector3::up(), forward = rot * Vector3::forward();
  Vector3 top = t.TransformPoint(center);
  PhysicsWorld::QueryFilter filter;
  filter.hitTriggers = false;
  filter.ignore = &body;
  filter.layer = owner() ? owner()->layer() : 0;
  RaycastHit ray;
  bool hitGround = pw->Raycast(top, -up, travel + r, filter, groundRays_, &ray);

  float substeps = static_cast<float>(
      std::max(1, std::fabs(Vector3::Dot(body.velocity(), forward)) < speedThreshold_ ? stepsBelow_ : stepsAbove_));
  float h = dt / substeps;
  int n = static_cast<int>(substeps);

  if (!hitGround) {
    grounded_ = false;
    holding_ = false;
    compression_ = 0;
    for (int i = 0; i < n; ++i) {
      float w = (omega_ + h / inertia * motor) / (1 + h / inertia * damping);
      float b = h / inertia * brake;
      omega_ = std::fabs(w) <= b ? 0.0f : w - Sign(w) * b;
    }
  } else {
    grounded_ = true;
    Vector3 normal = ray.normal.sqrMagnitude() > 0.5f ? ray.normal : up;
    float compressionRaw = travel - (ray.distance - r);  // beyond the travel the spring keeps pushing
    compression_ = std::clamp(compressionRaw, 0.0f, travel);

    RigidBody* groundBody = ray.collider ? ray.collider->attachedRigidbody() : nullptr;
    Vector3 groundVel = groundBody ? groundBody->GetPointVelocity(ray.point) : Vector3::zero();
    Vector3 v = body.GetPointVelocity(ray.point) - groundVel;

    // Suspension: preloaded by the sprung weight so the body rests at the target position.
    float sprung = sprungMass_ > 0 ? sprungMass_ : std::max(0.001f, body.mass) * 0.25f;
    Vector3 g = Physics::gravity();
    float gAlong = std::max(0.0f, -Vector3::Dot(g, up));
    float compressionSpeed = -Vector3::Dot(v, up);
    float load = sprung * gAlong + spring * (compressionRaw - travel * target) + damper * compressionSpeed;
    load = std::max(0.0f, load);

    // Tyre frame on the contact plane.
    Vector3 heading = Quaternion::AngleAxis(steer, up) * forward;
    Vector3 fwd = (heading - normal * Vector3::Dot(heading, normal)).normalized();
    if (fwd.sqrMagnitude() < 0.5f) fwd = Vector3::Cross(rot * Vector3::right(), normal).normalized();
    Vector3 side = Vector3::Cross(normal, fwd);
    float vx = Vector3::Dot(v, fwd), vy = Vector3::Dot(v, side);

    const WheelFrictionCurve& fc = forwardFriction;
    const WheelFrictionCurve& sc = sidewaysFriction;
    float kf = std::max(0.0f, Finite(fc.stiffness, 0)), ks = std::max(0.0f, Finite(sc.stiffness, 0));
    float fxMax = kf * load * std::max(Finite(fc.extremumValue, 0), Finite(fc.asymptoteValue, 0));
    float fyMax = ks * load * std::max(Finite(sc.extremumValue, 0), Finite(sc.asymptoteValue, 0));

    // Sideways slip in units of kSidewaysSlipDegrees of slip angle, the scale the friction curves are tuned in.
    float slipAngle = std::atan2(vy, std::max(std::fabs(vx), kSlipSpeedFloor));
    float sy = slipAngle * Mathf::Rad2Deg / kSidewaysSlipDegrees;
    float massShare = std::max(sprung, 0.001f);
    float fy0 = -Sign(sy) * sc.Evaluate(sy) * ks * load;
    // At low speed the curve's force per slip speed outgrows what one step can apply without reversing the
    // slide; it never removes more than a share of the patch's sideways speed in one step.
    float fyCap = kCapShare * massShare * std::fabs(vy) / dt;
    fy0 = std::clamp(fy0, -fyCap, fyCap);

    // Rolling resistance: a torque against the spin in proportion to the load, never reversing it.
    float rolling = damping * kRollingPerDamping * load * r;

    float sumFx = 0, sumFy = 0, sx = 0;
    for (int i = 0; i < n; ++i) {
      float wr = omega_ * r;
      float d = std::max(std::max(std::fabs(vx), std::fabs(wr)), kSlipSpeedFloor);
      sx = (vx - wr) / d;
      float fx = -Sign(sx) * fc.Evaluate(sx) * kf * load;
      float jx = std::max(0.0f, fc.Slope(sx)) * kf * load * r / d;
      float fy = fy0;
      // Combined grip stays inside the friction ellipse.
      float ex = fxMax > 0 ? fx / fxMax : 0, ey = fyMax > 0 ? fy / fyMax : 0;
      float e = ex * ex + ey * ey;
      if (e > 1) {
        float s = 1 / std::sqrt(e);
        fx *= s;
        fy *= s;
        jx *= s;
      }
      float a = h / inertia;
      float den = 1 + a * r * jx;
      float w = (omega_ + a * (motor - r * fx + r * jx * omega_)) / den;
      float b = a * (brake + rolling) / den;
      w = std::fabs(w) <= b ? 0.0f : w - Sign(w) * b;
      float fxUsed = std::clamp(fx + jx * (w - omega_), -fxMax, fxMax);
      omega_ = w;
      sumFx += fxUsed;
      sumFy += fy;
    }
    float fx = sumFx / substeps, fy = sumFy / substeps;

    // Near standstill the patch sticks: a spring-damper on the patch's drift from where it came to rest,
    // with this wheel's share of the weight along the slope fed forward, cancels the slide within a few
    // steps and holds against a constant pull with millimetres of give, bounded by the grip (and, along
    // the tyre, by the brake that keeps the wheel still).
    float patchSpeed = std::sqrt(vx * vx + vy * vy);
    bool canHold = !groundBody && patchSpeed < (holding_ ? kReleaseSpeed : kHoldSpeed);
    if (canHold) {
      if (!holding_) anchor_ = ray.point;
      holding_ = true;
      Vector3 drift = ray.point - anchor_;
      Vector3 gPlane = g - normal * Vector3::Dot(g, normal);
      auto holdForce = [&](Vector3 dir, float v) {
        return -massShare *
               (kHoldDamping * v / dt + kHoldSpring * Vector3::Dot(drift, dir) / (dt * dt) + Vector3::Dot(gPlane, dir));
      };
      float hy = holdForce(side, vy);
      bool slid = std::fabs(hy) > fyMax;
      fy = std::clamp(hy, -fyMax, fyMax);
      bool lockedWheel = brake > 0 && std::fabs(omega_ * r) < kReleaseSpeed;
      bool heldAlong = false;
      if (lockedWheel) {
        // The wheel stays still while the brake covers the torque the hold puts on it.
        float hx = holdForce(fwd, vx);
        float lo = std::max(-fxMax, (motor - brake) / r), hi = std::min(fxMax, (motor + brake) / r);
        if (lo <= hi) {
          heldAlong = hx >= lo && hx <= hi;
          fx = std::clamp(hx, lo, hi);
          omega_ = 0;
          slid = slid || !heldAlong;
        }
      }
      // Only the held directions keep their anchor; the patch rolls or slides freely along the others.
      Vector3 keep = side * Vector3::Dot(drift, side);
      if (heldAlong) keep += fwd * Vector3::Dot(drift, fwd);
      anchor_ = slid ? ray.point : ray.point - keep;
    } else {
      holding_ = false;
    }

    Vector3 force = up * load + fwd * fx + side * fy;
    Vector3 at = ray.point + up * Finite(forceAppPointDistance, 0);
    if (force.isFinite() && at.isFinite()) {
      body.AddForceAtPosition(force, at);
      if (groundBody && !groundBody->isKinematic) groundBody->AddForceAtPosition(-force, ray.point);
    } else {
      ReportBadValue("the tyre force");
      omega_ = 0;
    }

    hit_.point = ray.point;
    hit_.normal = normal;
    hit_.forwardDir = fwd;
    hit_.sidewaysDir = side;
    hit_.force = load;
    hit_.forwardSlip = std::isfinite(sx) ? sx : 0;
    hit_.sidewaysSlip = std::isfinite(sy) ? sy : 0;
    hit_.collider = ray.collider;
  }

  if (!std::isfinite(omega_)) omega_ = 0;
  rpm_ = omega_ * kAngularVelocityToRpm;
  spinAngle_ = std::fmod(spinAngle_ + omega_ * dt * Mathf::Rad2Deg, 360.0f);
}

}  // namespace engine

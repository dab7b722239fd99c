#include "engine/physics/wheel/SprungMass.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ComputeSprungMasses(float mass, Vector3 com, std::span<const Vector3> wheels, std::span<float> shares) {
  const size_t n = std::min(wheels.size(), shares.size());
  if (n == 0) return;
  if (!(mass > 0) || !std::isfinite(mass)) {
    std::fill(shares.begin(), shares.begin() + static_cast<std::ptrdiff_t>(n), 0.0f);
    return;
  }
  const float even = mass / static_cast<float>(n);
  auto fillEven = [&] { std::fill(shares.begin(), shares.begin() + static_cast<std::ptrdiff_t>(n), even); };
  // Wheel centroid and the spread about it on the ground plane.
  float mx = 0, mz = 0;
  for (size_t i = 0; i < n; ++i) {
    mx += wheels[i].x;
    mz += wheels[i].z;
  }
  mx /= static_cast<float>(n);
  mz /= static_cast<float>(n);
  float sxx = 0, sxz = 0, szz = 0;
  for (size_t i = 0; i < n; ++i) {
    float dx = wheels[i].x - mx, dz = wheels[i].z - mz;
    sxx += dx * dx;
    sxz += dx * dz;
    szz += dz * dz;
  }
  float cx = com.x - mx, cz = com.z - mz;
  if (!std::isfinite(sxx + sxz + szz + cx + cz)) {
    fillEven();
    return;
  }
  // Shares are even plus a linear tilt a·(p − centroid); the tilt that moves the balance point onto the
  // centre of mass solves S·a = mass·c. S is solved through its eigen-directions so that a direction the
  // wheels do not span (a line, a single spot) contributes no tilt instead of dividing by zero.
  float half = 0.5f * (sxx + szz);
  float diff = 0.5f * (sxx - szz);
  float root = std::sqrt(diff * diff + sxz * sxz);
  float l1 = half + root, l2 = half - root;
  float e1x, e1z;
  if (std::fabs(sxz) > 1e-6f * l1) {
    // Of the two equivalent forms of the eigenvector take the one without cancellation: a long car whose
    // wheels are a hair off square has sxz near zero and l1 near szz, where (l1 − szz, sxz) is only noise.
    if (sxx >= szz) {
      e1x = l1 - szz;
      e1z = sxz;
    } else {
      e1x = sxz;
      e1z = l1 - sxx;
    }
    float len = std::sqrt(e1x * e1x + e1z * e1z);
    e1x /= len;
    e1z /= len;
  } else if (sxx >= szz) {
    e1x = 1, e1z = 0;
  } else {
    e1x = 0, e1z = 1;
  }
  float e2x = -e1z, e2z = e1x;
  const float floor = 1e-8f + 1e-4f * l1;  // thinner than this is a line
  float ax = 0, az = 0;
  if (l1 > floor) {
    float k = mass * (cx * e1x + cz * e1z) / l1;
    ax += k * e1x;
    az += k * e1z;
  }
  if (l2 > floor) {
    float k = mass * (cx * e2x + cz * e2z) / l2;
    ax += k * e2x;
    az += k * e2z;
  }
  // A centre of mass outside the wheels would ask some wheel to pull down; such shares are cut to zero
  // and the rest scaled back to the full mass.
  float total = 0;
  for (size_t i = 0; i < n; ++i) {
    shares[i] = std::max(0.0f, even + ax * (wheels[i].x - mx) + az * (wheels[i].z - mz));
    total += shares[i];
  }
  if (!(total > 0) || !std::isfinite(total)) {
    fillEven();
    return;
  }
  float scale = mass / total;
  for (size_t i = 0; i < n; ++i) shares[i] *= scale;
}

}  // namespace engine

// bodygen: writes the cars' body meshes into assets/meshes/vehicles: a rounded box per car, each face
// subdivided into a fine grid and shaped (a narrower roof, a sloped nose and tail) so collisions can dent it.
// Run it by hand and commit the OBJ files.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct V3 {
  double x, y, z;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Len(V3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

struct Car {
  const char* name;
  V3 size;        // width, height, length of the body
  double radius;  // corner rounding
  double roof;    // how much narrower the top is (0..1)
};

// A point of the unit cube's surface taken onto the car's shaped, rounded body.
V3 Shape(V3 u, const Car& car) {
  const V3 h = car.size * 0.5;
  const V3 s{u.x * h.x, u.y * h.y, u.z * h.z};
  const V3 inner{h.x - car.radius, h.y - car.radius, h.z - car.radius};
  const V3 c{std::clamp(s.x, -inner.x, inner.x), std::clamp(s.y, -inner.y, inner.y),
             std::clamp(s.z, -inner.z, inner.z)};
  const V3 d = s - c;
  const double l = Len(d);
  V3 p = l > 1e-9 ? c + d * (car.radius / l) : s;
  const double top = std::max(0.0, p.y / h.y);  // 0 at the waist, 1 on the roof
  p.x *= 1 - car.roof * top;
  p.z *= 1 - 0.25 * car.roof * top;
  return p;
}

bool Write(const std::filesystem::path& file, const Car& car, int n) {
  std::vector<V3> verts;
  std::vector<int> faces;
  // Six faces of (n+1)^2 grid points each; axis a is the face normal, b and c span it.
  for (int a = 0; a < 3; ++a)
    for (int sign = -1; sign <= 1; sign += 2) {
      const int base = static_cast<int>(verts.size());
      for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
          double q[3];
          q[a] = sign;
          q[(a + 1) % 3] = -1 + 2.0 * i / n;
          q[(a + 2) % 3] = -1 + 2.0 * j / n;
          verts.push_back(Shape({q[0], q[1], q[2]}, car));
        }
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          const int v00 = base + j * (n + 1) + i, v10 = v00 + 1, v01 = v00 + n + 1, v11 = v01 + 1;
          // Counter-clockwise seen from outside.
          if (sign > 0) faces.insert(faces.end(), {v00, v10, v11, v00, v11, v01});
          else
            faces.insert(faces.end(), {v00, v11, v10, v00, v01, v11});
        }
    }
  FILE* f = std::fopen(file.string().c_str(), "w");
  if (!f) return false;
  std::fprintf(f, "# bodygen, %s body, %d x %d per face\n", car.name, n, n);
  for (const V3& v : verts) std::fprintf(f, "v %.4f %.4f %.4f\n", v.x, v.y, v.z);
  for (size_t t = 0; t + 2 < faces.size(); t += 3)
    std::fprintf(f, "f %d %d %d\n", faces[t] + 1, faces[t + 1] + 1, faces[t + 2] + 1);
  return std::fclose(f) == 0;
}

}  // namespace

int main() {
  const Car cars[] = {{"VEKO_Hatchback", {1.7, 0.98, 3.9}, 0.22, 0.12},
                      {"VEKO_SportsCoupe", {1.85, 0.875, 4.4}, 0.25, 0.15},
                      {"VEKO_SUV", {1.95, 1.26, 4.7}, 0.2, 0.08}};
  const std::filesystem::path dir = std::filesystem::path(CITYDRIVE_SOURCE_DIR) / "assets/meshes/vehicles";
  std::filesystem::create_directories(dir);
  for (const Car& car : cars) {
    const auto file = dir / (std::string(car.name) + "_Body.obj");
    if (!Write(file, car, 16)) {
      std::fprintf(stderr, "bodygen: cannot write %s\n", file.string().c_str());
      return 1;
    }
    std::printf("%s\n", file.string().c_str());
  }
  return 0;
}

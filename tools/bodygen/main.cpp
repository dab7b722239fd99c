// bodygen: writes the cars' body meshes into assets/meshes/vehicles: a rounded box per car, each face
// subdivided into a fine grid and shaped (a narrower roof, a sloped nose and tail) so collisions can dent it.
// It also cuts the body's loose panels (hood, trunk lid, doors, bumpers) as thin shells lying on the body,
// each in the body's own frame, and prints one line per panel (bounds and hinge point), which
// panels_to_templates.py writes into the car templates.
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

// A loose panel: a patch of one face of the unit cube, u along the face's first and v along its second
// spanning axis, and the patch's point (in the same face coordinates) the panel hinges on.
struct Panel {
  const char* name;
  int axis, sign;  // face normal
  double u0, u1, v0, v1;
  double hu, hv;  // hinge point
};

V3 FacePoint(const Panel& p, double u, double v, double out, const Car& car) {
  double q[3];
  q[p.axis] = p.sign;
  q[(p.axis + 1) % 3] = u;
  q[(p.axis + 2) % 3] = v;
  V3 s = Shape({q[0], q[1], q[2]}, car);
  double* c[3] = {&s.x, &s.y, &s.z};
  *c[p.axis] += p.sign * out;
  return s;
}

// Two sides of the shell, a few millimetres apart, with their own vertices so each side keeps its normals.
bool WritePanel(const std::filesystem::path& file, const Car& car, const Panel& p, int n) {
  std::vector<V3> verts;
  std::vector<int> faces;
  V3 lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
  for (int side = 0; side < 2; ++side) {
    const int base = static_cast<int>(verts.size());
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i) {
        const V3 v =
            FacePoint(p, p.u0 + (p.u1 - p.u0) * i / n, p.v0 + (p.v1 - p.v0) * j / n, side == 0 ? 0.015 : 0.004, car);
        verts.push_back(v);
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
      }
    const bool outer = (side == 0) == (p.sign > 0);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const int v00 = base + j * (n + 1) + i, v10 = v00 + 1, v01 = v00 + n + 1, v11 = v01 + 1;
        if (outer) faces.insert(faces.end(), {v00, v10, v11, v00, v11, v01});
        else
          faces.insert(faces.end(), {v00, v11, v10, v00, v01, v11});
      }
  }
  FILE* f = std::fopen(file.string().c_str(), "w");
  if (!f) return false;
  std::fprintf(f, "# bodygen, %s %s panel, %d x %d\n", car.name, p.name, n, n);
  for (const V3& v : verts) std::fprintf(f, "v %.4f %.4f %.4f\n", v.x, v.y, v.z);
  for (size_t t = 0; t + 2 < faces.size(); t += 3)
    std::fprintf(f, "f %d %d %d\n", faces[t] + 1, faces[t + 1] + 1, faces[t + 2] + 1);
  if (std::fclose(f) != 0) return false;
  const V3 c = (lo + hi) * 0.5, size = hi - lo, h = FacePoint(p, p.hu, p.hv, 0.01, car);
  std::printf("panel %s %s center %.4f %.4f %.4f size %.4f %.4f %.4f hinge %.4f %.4f %.4f\n", car.name, p.name, c.x,
              c.y, c.z, size.x, size.y, size.z, h.x, h.y, h.z);
  return true;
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
    // Face coordinates: top (axis 1) spans z then x, sides (axis 0) span y then z, ends (axis 2) x then y.
    // The doors stay between the wheel arches, the hood ahead of the cabin.
    const Panel panels[] = {
        {"Hood", 1, 1, 0.34, 0.96, -0.85, 0.85, 0.34, 0},
        {"Trunk", 2, -1, -0.8, 0.8, -0.3, 0.92, 0, 0.92},
        {"Door_L", 0, -1, -0.55, 0.9, -0.45, 0.35, 0.2, 0.35},
        {"Door_R", 0, 1, -0.55, 0.9, -0.45, 0.35, 0.2, 0.35},
        {"Bumper_F", 2, 1, -0.92, 0.92, -0.95, -0.4, -0.92, -0.67},
        {"Bumper_R", 2, -1, -0.92, 0.92, -0.95, -0.4, -0.92, -0.67},
    };
    for (const Panel& p : panels) {
      const auto part = dir / (std::string(car.name) + "_" + p.name + ".obj");
      if (!WritePanel(part, car, p, 8)) {
        std::fprintf(stderr, "bodygen: cannot write %s\n", part.string().c_str());
        return 1;
      }
    }
  }
  return 0;
}

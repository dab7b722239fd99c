#include "tools/citygen/CityWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavMesh.h"
#include "engine/storage/FileUtil.h"
#include "tools/citygen/CityLayout.h"
#include "tools/citygen/CityTextures.h"
#include "tools/citygen/LaneNetwork.h"

namespace citygen {
namespace {

using engine::Json;
constexpr double kPi = 3.14159265358979323846;

double Mm(double v) {
  const double r = std::round(v * 1000) / 1000;
  return r == 0 ? 0.0 : r;
}
Json J(Vec3 v) { return Json::array({Mm(v.x), Mm(v.y), Mm(v.z)}); }
Json J(double x, double y, double z) { return J(Vec3{x, y, z}); }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Triangles in the game's axes, written as a right-handed OBJ (z mirrored) with faces wound outward.
class ObjMesh {
 public:
  ObjMesh() = default;
  // Textured meshes: one repeat of the texture covers su x sv metres; coordinates follow the face's plane.
  ObjMesh(double su, double sv, double v0 = 0) : su_(su), sv_(sv), v0_(v0) {}
  void Tri(Vec3 a, Vec3 b, Vec3 c, Vec3 normal) {
    const Vec3 n = Obj(normal);
    Vec3 oa = Obj(a), ob = Obj(b), oc = Obj(c);
    if (Dot(Cross(ob - oa, oc - oa), n) < 0) std::swap(ob, oc);
    const int ni = static_cast<int>(normals_.size()) + 1;
    normals_.push_back(n);
    const int base = static_cast<int>(vertices_.size()) + 1;
    vertices_.insert(vertices_.end(), {oa, ob, oc});
    AddUvs({oa, ob, oc}, n);
    faces_.push_back({base, base + 1, base + 2, ni});
  }
  // Four corners in order round a flat face; the two triangles share them.
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    const Vec3 n = Obj(normal);
    Vec3 oa = Obj(a), ob = Obj(b), oc = Obj(c), od = Obj(d);
    if (Dot(Cross(ob - oa, oc - oa), n) < 0) std::swap(ob, od);
    const int ni = static_cast<int>(normals_.size()) + 1;
    normals_.push_back(n);
    const int base = static_cast<int>(vertices_.size()) + 1;
    vertices_.insert(vertices_.end(), {oa, ob, oc, od});
    AddUvs({oa, ob, oc, od}, n);
    faces_.push_back({base, base + 1, base + 2, ni});
    faces_.push_back({base, base + 2, base + 3, ni});
  }
  // A flat quad over a rectangle at height y, facing up.
  void Top(const Rect& r, double y) {
    Quad({r.x0, y, r.z0}, {r.x1, y, r.z0}, {r.x1, y, r.z1}, {r.x0, y, r.z1}, {0, 1, 0});
  }
  // An axis-aligned box; `bottom` false leaves out the face that sits on the ground.
  // `roof`, when given, receives the top face (a facade's windows do not belong on its roof).
  void Box(Vec3 lo, Vec3 hi, bool bottom = true, ObjMesh* roof = nullptr) {
    const double x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    (roof ? *roof : *this).Quad({x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}, {0, 1, 0});
    if (bottom) Quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, {0, -1, 0});
    Quad({x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, {0, 0, -1});
    Quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0, 1});
    Quad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {-1, 0, 0});
    Quad({x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}, {1, 0, 0});
  }
  // A horizontal strip of `width` along a -> b.
  void Strip(Vec3 a, Vec3 b, double width, double y) {
    const Vec3 d = b - a;
    const double len = Length(d);
    if (len <= 0) return;
    const Vec3 side = RightOf(d * (1 / len)) * (width / 2);
    a.y = b.y = y;
    Quad(a - side, a + side, b + side, b - side, {0, 1, 0});
  }
  std::string Text(const std::string& header) const {
    std::string out = "# " + header + "\n";
    char buf[128];
    for (Vec3 v : vertices_) {
      std::snprintf(buf, sizeof buf, "v %.3f %.3f %.3f\n", Mm(v.x), Mm(v.y), Mm(v.z));
      out += buf;
    }
    for (const auto& t : uvs_) {
      std::snprintf(buf, sizeof buf, "vt %.4f %.4f\n", Zero(t[0]), Zero(t[1]));
      out += buf;
    }
    for (Vec3 n : normals_) {
      std::snprintf(buf, sizeof buf, "vn %.4f %.4f %.4f\n", Zero(n.x), Zero(n.y), Zero(n.z));
      out += buf;
    }
    for (const auto& f : faces_) {
      if (uvs_.empty()) std::snprintf(buf, sizeof buf, "f %d//%d %d//%d %d//%d\n", f[0], f[3], f[1], f[3], f[2], f[3]);
      else
        std::snprintf(buf, sizeof buf, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", f[0], f[0], f[3], f[1], f[1], f[3], f[2], f[2],
                      f[3]);
      out += buf;
    }
    return out;
  }

 private:
  // Points are in the file's axes (z mirrored). Up faces run u along their longer side, walls u along the
  // wall and v up from v0_.
  void AddUvs(std::initializer_list<Vec3> pts, Vec3 n) {
    if (su_ <= 0) return;
    double minX = 1e300, maxX = -1e300, minZ = 1e300, maxZ = -1e300;
    for (Vec3 p : pts) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minZ = std::min(minZ, -p.z), maxZ = std::max(maxZ, -p.z);
    }
    const bool alongZ = maxZ - minZ > maxX - minX;
    for (Vec3 p : pts) {
      const double x = p.x, y = p.y, z = -p.z;
      std::array<double, 2> t;
      if (std::fabs(n.y) > 0.5)
        t = alongZ ? std::array<double, 2>{z / su_, x / sv_} : std::array<double, 2>{x / su_, z / sv_};
      else if (std::fabs(n.x) > 0.5)
        t = {z / su_, (y - v0_) / sv_};
      else
        t = {x / su_, (y - v0_) / sv_};
      uvs_.push_back(t);
    }
  }
  static Vec3 Obj(Vec3 v) { return {v.x, v.y, -v.z}; }
  static double Zero(double v) {
    const double r = std::round(v * 10000) / 10000;
    return r == 0 ? 0.0 : r;
  }
  double su_ = 0, sv_ = 0, v0_ = 0;
  std::vector<Vec3> vertices_, normals_;
  std::vector<std::array<double, 2>> uvs_;
  std::vector<std::array<int, 4>> faces_;
};

// A ramp as a closed wedge: the slope, the drop at its high end, two sides and the floor.
void Wedge(ObjMesh& m, const Ramp& r) {
  const double s = r.reversed ? -1 : 1, hw = r.width / 2;
  const double x = r.start.x, y = r.start.y, z0 = r.start.z, z1 = r.start.z + s * r.length;
  const double a = std::atan2(r.height, r.length);
  const Vec3 A{x - hw, y, z0}, B{x + hw, y, z0}, C{x + hw, y + r.height, z1}, D{x - hw, y + r.height, z1},
      E{x + hw, y, z1}, F{x - hw, y, z1};
  m.Quad(A, B, C, D, {0, std::cos(a), -s * std::sin(a)});
  m.Quad(F, E, C, D, {0, 0, s});
  m.Tri(A, F, D, {-1, 0, 0});
  m.Tri(B, E, C, {1, 0, 0});
  m.Quad(A, B, E, F, {0, -1, 0});
}

Json Object(const std::string& name, Vec3 position) {
  Json o = Json::object();
  o["name"] = name;
  o["position"] = J(position);
  return o;
}

Json SpotObject(const citygen::Spot& s) {
  Json o = Object(s.name, s.position);
  o["rotation"] = J(0, s.yaw, 0);
  return o;
}

Json BoxObject(const std::string& name, Vec3 centre, Vec3 size, const std::string& material) {
  Json o = Object(name, centre);
  Json c = {{"type", "BoxCollider"}, {"size", J(size)}};
  if (!material.empty()) c["material"] = material;
  o["components"] = Json::array({c});
  return o;
}

// A collider box whose top face lies at `top` over rectangle r.
Json SlabObject(const std::string& name, const Rect& r, double top, double depth, const std::string& material) {
  return BoxObject(name, {r.cx(), top - depth / 2, r.cz()}, {r.x1 - r.x0, depth, r.z1 - r.z0}, material);
}

Json MaterialFile(std::array<double, 4> rgba, bool unlit) {
  Json m = Json::object();
  if (unlit) m["shader"] = "Unlit";
  m["colors"] = {{"_Color", Json::array({rgba[0], rgba[1], rgba[2], rgba[3]})}};
  return m;
}

// Lane data is large: one record per line keeps it readable and its diffs small.
std::string LinesPerRecord(const Json& j) {
  std::string out = "{\n";
  bool first = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!first) out += ",\n";
    first = false;
    out += " " + Json(it.key()).dump() + ": ";
    if (it->is_array()) {
      out += "[\n";
      for (size_t k = 0; k < it->size(); ++k) out += "  " + (*it)[k].dump() + (k + 1 < it->size() ? ",\n" : "\n");
      out += " ]";
    } else {
      out += it->dump();
    }
  }
  return out + "\n}\n";
}

// The lane network as the traffic package's scene objects: one lane object per lane with its waypoints as
// children in chain order, a signal at every stop line and a no-spawn zone round every junction. A waypoint
// carries one junction link, so a lane with several ways on gets short extra waypoints before its end, each
// holding one turn; its last one holds the straight-on link, which every car that did not turn takes.
Json TrafficObject(const LaneNetwork& net) {
  const std::string lanesPath = "Traffic/Lanes/";
  auto wpName = [](size_t k) { return "Waypoint" + std::to_string(k); };
  auto wpRef = [&](int lane, size_t k) {
    return lanesPath + "Lane_" + std::to_string(lane) + "/" + wpName(k) + ":ZELM_Waypoint";
  };
  // m between the turn waypoints before a lane's end: close to it, so right turns keep off the kerb corner
  constexpr double kTurnSpacing = 2;

  // Links of each lane's end, the straight one (same heading, same lane index if there is one) first.
  auto orderedLinks = [&](const Lane& l) {
    std::vector<int> links = l.next;
    auto rank = [&](int to) {
      const Lane& t = net.lanes[static_cast<size_t>(to)];
      const bool same = Dot(t.direction, l.direction) > 0.5;
      return same ? (t.laneIndex == l.laneIndex ? 0 : 1) : 2;
    };
    std::stable_sort(links.begin(), links.end(), [&](int a, int b) { return rank(a) < rank(b); });
    return links;
  };
  // Each lane's waypoint positions and the link each one holds (-1 none), so first-waypoint references of
  // the lanes linked into are known before any lane is written.
  std::vector<std::vector<Vec3>> points(net.lanes.size());
  std::vector<std::vector<int>> links(net.lanes.size());
  for (const Lane& l : net.lanes) {
    std::vector<Vec3>& pts = points[static_cast<size_t>(l.id)];
    std::vector<int>& ls = links[static_cast<size_t>(l.id)];
    pts.assign(l.waypoints.begin(), l.waypoints.end() - 1);
    const std::vector<int> ordered = orderedLinks(l);
    for (size_t k = ordered.size(); k-- > 1;) pts.push_back(l.waypoints.back() - l.direction * (kTurnSpacing * k));
    pts.push_back(l.waypoints.back());
    ls.assign(pts.size(), -1);
    for (size_t k = 0; k < ordered.size(); ++k) ls[pts.size() - 1 - k] = ordered[k];
  }

  Json lanes = Json::array();
  for (const Lane& l : net.lanes) {
    const std::vector<Vec3>& pts = points[static_cast<size_t>(l.id)];
    Json ws = Json::array();
    for (size_t k = 0; k < pts.size(); ++k) {
      Json w = {{"type", "ZELM_Waypoint"}, {"targetSpeed", l.targetSpeed}};
      if (k > 0) w["previousWaypoint"] = wpRef(l.id, k - 1);
      if (k + 1 < pts.size()) w["nextWaypoint"] = wpRef(l.id, k + 1);
      if (const int to = links[static_cast<size_t>(l.id)][k]; to >= 0) w["interConnectionWaypoint"] = wpRef(to, 0);
      Json o = Object(wpName(k), pts[k]);
      o["components"] = Json::array({w});
      ws.push_back(o);
    }
    Json o = Object("Lane_" + std::to_string(l.id), {0, 0, 0});
    o["components"] = Json::array({{{"type", "ZELM_Lane"}, {"laneIndex", l.id}}});
    o["children"] = ws;
    lanes.push_back(o);
  }

  // Signals stand at the kerb of each stop line, facing along the traffic, the stop box across its lanes:
  // the template's box is two lanes wide, so a one-lane approach narrows the light to its width. At each
  // junction the east-west lights run on their timers and the north-south ones follow the first of them.
  constexpr double kTemplateWidth = 7;
  constexpr double kRed = 20, kGreen = 16, kYellow = 3;
  Json lights = Json::array();
  std::map<int, std::string> leaders;
  for (int pass = 0; pass < 2; ++pass)
    for (size_t k = 0; k < net.stopLines.size(); ++k) {
      const StopLine& s = net.stopLines[k];
      const bool eastWest = std::fabs(s.direction.x) > 0.5;
      if (eastWest != (pass == 0)) continue;
      const std::string name =
          "Signal_" + std::to_string(s.junction) + (eastWest ? "_EW_" : "_NS_") + std::to_string(k);
      const double yaw = std::atan2(s.direction.x, s.direction.z) * 180 / kPi;
      Json light = {
          {"type", "ZELM_TrafficLight"}, {"redTimer", kRed}, {"greenTimer", kGreen}, {"yellowTimer", kYellow}};
      if (eastWest) {
        // Neighbouring junctions out of step, so traffic does not move in waves.
        light["timer"] = std::fmod(s.junction * 7.0, kRed + kGreen + kYellow);
        leaders.emplace(s.junction, "Traffic/TrafficLights/" + name + ":ZELM_TrafficLight");
      } else if (auto it = leaders.find(s.junction); it != leaders.end()) {
        light["waitForThisLight"] = it->second;
      }
      Json o = {{"template", "traffic/ZELM_TrafficLight"},
                {"name", name},
                {"position", J(s.position + RightOf(s.direction) * (s.width / 2))},
                {"rotation", J(0, Mm(yaw), 0)},
                {"components", Json::array({light})}};
      if (s.width != kTemplateWidth) o["scale"] = J(s.width / kTemplateWidth, 1, 1);
      lights.push_back(o);
    }

  Json zones = Json::array();
  for (const NoSpawnZone& z : net.noSpawnZones) {
    Json o = Object("NoSpawn_" + std::to_string(z.junction), z.position);
    o["components"] = Json::array({{{"type", "ZELM_DontSpawnAround"}, {"radius", z.radius}}});
    zones.push_back(o);
  }

  // The pool: the five traffic cars and the police car, which joins the police manager when the pool is made.
  Json vehicles = Json::array();
  for (const auto& [tmpl, amount] : std::vector<std::pair<std::string, int>>{{"traffic/ZELM_Sedan", 6},
                                                                             {"traffic/ZELM_Taxi", 4},
                                                                             {"traffic/ZELM_Van", 3},
                                                                             {"traffic/ZELM_Bus", 2},
                                                                             {"traffic/ZELM_Sports", 3},
                                                                             {"city/NAVO_PoliceCar", 2}})
    vehicles.push_back({{"trafficVehicle", tmpl}, {"amount", amount}});
  Json spawner = Object("ZELM_TrafficSpawner", {0, 0, 0});
  spawner["components"] = Json::array({{{"type", "ZELM_TrafficSpawner"},
                                        {"trafficVehicles", vehicles},
                                        {"maximumActiveVehicles", 18},
                                        {"radius", 180},
                                        {"mainCamera", "Main Camera/Pivot/Camera:Camera"},
                                        {"checkMainCameraRuntime", true},
                                        {"followType", "FollowCamera"},
                                        {"isNight", true}}});

  Json ln = Object("Lanes", {0, 0, 0});
  ln["children"] = lanes;
  Json lt = Object("TrafficLights", {0, 0, 0});
  lt["children"] = lights;
  Json zn = Object("NoSpawnZones", {0, 0, 0});
  zn["children"] = zones;
  Json root = Object("Traffic", {0, 0, 0});
  root["children"] = Json::array({ln, lt, zn, spawner});
  return root;
}

}  // namespace

bool WriteCity(uint64_t seed, const std::string& assetsRoot, std::vector<std::string>* written) {
  const CityLayout city = CityLayout::Generate(seed);
  const LaneNetwork net = LaneNetwork::Build(city);
  std::map<std::string, std::string> files;  // relative path -> text, written in name order
  const std::string header = "citygen seed " + std::to_string(seed);

  // ---- textures and materials ----
  const CityTextures tex = CityTextures::Paint(seed);
  files["textures/city/Asphalt.png"] = tex.asphalt;
  files["textures/city/Sidewalk.png"] = tex.sidewalk;
  files["textures/city/Kerb.png"] = tex.kerb;
  files["textures/city/Grass.png"] = tex.grass;
  files["textures/city/Facade.png"] = tex.facade;
  files["textures/city/FacadeLit.png"] = tex.facadeLit;
  struct Mat {
    const char* name;
    std::array<double, 4> rgba;
    bool unlit;
    const char* texture;
    const char* emissionMap;
    std::array<double, 3> emission;
  };
  const Mat mats[] = {{"CityAsphalt", {0.8, 0.8, 0.82, 1}, false, "city/Asphalt", nullptr, {}},
                      // Road paint is retroreflective: it keeps a faint glow of its own.
                      {"CityLineWhite", {0.9, 0.9, 0.85, 1}, false, nullptr, nullptr, {0.06, 0.06, 0.055}},
                      {"CityConcrete", {0.8, 0.8, 0.8, 1}, false, "city/Sidewalk", nullptr, {}},
                      {"CityKerb", {0.95, 0.95, 0.95, 1}, false, "city/Kerb", nullptr, {}},
                      {"CityGrass", {0.7, 0.8, 0.7, 1}, false, "city/Grass", nullptr, {}},
                      {"CitySand", {0.72, 0.62, 0.42, 1}, false, nullptr, nullptr, {}},
                      {"CityBuildingA", {0.75, 0.7, 0.64, 1}, false, "city/Facade", "city/FacadeLit", {1, 0.95, 0.9}},
                      {"CityBuildingB", {0.55, 0.6, 0.7, 1}, false, "city/Facade", "city/FacadeLit", {0.9, 0.95, 1}},
                      {"CityRoof", {0.3, 0.3, 0.31, 1}, false, nullptr, nullptr, {}},
                      {"CityMetal", {0.2, 0.21, 0.22, 1}, false, nullptr, nullptr, {}},
                      {"CityLampGlow", {1.0, 0.9, 0.7, 1}, true, nullptr, nullptr, {}}};
  for (const Mat& m : mats) {
    Json j = MaterialFile(m.rgba, m.unlit);
    if (m.texture) j["textureNames"]["_MainTex"] = m.texture;
    if (m.emission[0] + m.emission[1] + m.emission[2] > 0) {
      j["keywords"] = Json::array({"_EMISSION"});
      j["colors"]["_EmissionColor"] = Json::array({m.emission[0], m.emission[1], m.emission[2], 1.0});
      if (m.emissionMap) j["textureNames"]["_EmissionMap"] = m.emissionMap;
    }
    files[std::string("materials/city/") + m.name + ".json"] = j.dump(1) + "\n";
  }

  // ---- merged meshes, one per material and tile of the map, so the tiles out of view are culled ----
  struct MeshInfo {
    std::string material;
    double drawDistance = 0;  ///< metres; 0 draws at any distance
    bool castShadows = true;
  };
  std::map<std::string, ObjMesh> meshes;  // mesh name -> geometry
  std::map<std::string, MeshInfo> meshInfo;
  auto mesh = [&](const std::string& name, const MeshInfo& info, ObjMesh blank = {}) -> ObjMesh& {
    meshInfo[name] = info;
    return meshes.try_emplace(name, std::move(blank)).first->second;
  };
  constexpr double kTile = 250;
  auto tiled = [&](const std::string& base, const MeshInfo& info, double x, double z, ObjMesh blank = {}) -> ObjMesh& {
    const int tx = static_cast<int>(std::floor((x + 3 * kTile) / kTile)),
              tz = static_cast<int>(std::floor((z + 3 * kTile) / kTile));
    return mesh(base + "_" + std::to_string(tx) + "_" + std::to_string(tz), info, std::move(blank));
  };
  const double gt = CityTextures::kGroundTile;
  ObjMesh& road = mesh("City_Asphalt", {"CityAsphalt", 0, false}, ObjMesh(gt, gt));
  for (const Road& r : city.roads) road.Top(r.surface, 0);
  const MeshInfo paint{"CityLineWhite", 0, false};
  for (const Lane& l : net.lanes) {
    const Vec3 left = RightOf(l.direction) * (-CityLayout::kLaneWidth / 2);
    const bool positive = l.direction.x + l.direction.z > 0;
    const Vec3 mid = (l.waypoints.front() + l.waypoints.back()) * 0.5;
    ObjMesh& lines = tiled("City_RoadLines", paint, mid.x, mid.z);
    if (l.laneIndex == 0 && positive) {
      lines.Strip(l.waypoints.front() + left, l.waypoints.back() + left, 0.15, 0.01);
    } else if (l.laneIndex > 0) {
      // Lane dividers dashed: 3 m of paint every 9 m.
      const Vec3 a = l.waypoints.front() + left, b = l.waypoints.back() + left;
      const double len = Length(b - a);
      for (double t = 0; t + 3 <= len; t += 9)
        lines.Strip(a + (b - a) * (t / len), a + (b - a) * ((t + 3) / len), 0.12, 0.01);
    }
  }
  for (const StopLine& s : net.stopLines) {
    const Vec3 across = RightOf(s.direction) * (s.width / 2);
    const Vec3 back = s.direction * 0.2;
    tiled("City_RoadLines", paint, s.position.x, s.position.z)
        .Strip(s.position - across + back, s.position + across + back, 0.4, 0.01);
  }
  ObjMesh& grass = mesh("City_Grass", {"CityGrass", 0, false}, ObjMesh(gt, gt));
  ObjMesh& sand = mesh("City_Sand", {"CitySand", 0, false});
  const double kh = CityLayout::kKerbHeight, kw = CityLayout::kKerbWidth;
  const double fw = CityTextures::kFacadeWidth, fh = CityTextures::kFacadeHeight, kt = CityTextures::kKerbTile;
  for (const Block& b : city.blocks) {
    const Rect& a = b.area;
    if (b.kind == BlockKind::Buildings || b.kind == BlockKind::Park) {
      tiled("City_Sidewalks", {"CityConcrete", 0, false}, a.cx(), a.cz(), ObjMesh(gt, gt))
          .Box({a.x0, -0.05, a.z0}, {a.x1, kh, a.z1}, false);
      // The kerb stands a little proud of the slab so the two faces do not fight.
      ObjMesh& kerb = tiled("City_Kerbs", {"CityKerb", 0, false}, a.cx(), a.cz(), ObjMesh(kt, kt, -kt / 2));
      const double e = 0.02, top = kh + 0.01;
      kerb.Box({a.x0 - e, 0, a.z0 - e}, {a.x1 + e, top, a.z0 + kw}, false);
      kerb.Box({a.x0 - e, 0, a.z1 - kw}, {a.x1 + e, top, a.z1 + e}, false);
      kerb.Box({a.x0 - e, 0, a.z0 + kw}, {a.x0 + kw, top, a.z1 - kw}, false);
      kerb.Box({a.x1 - kw, 0, a.z0 + kw}, {a.x1 + e, top, a.z1 - kw}, false);
    }
    if (b.kind == BlockKind::CarPark) sand.Top(a, 0);
    if (b.kind == BlockKind::Service) road.Top(a, 0);
    for (const Building& bd : b.buildings) {
      const Rect& f = bd.footprint;
      ObjMesh& walls =
          tiled(bd.material == 0 ? "City_BuildingsA" : "City_BuildingsB",
                {bd.material == 0 ? "CityBuildingA" : "CityBuildingB"}, f.cx(), f.cz(), ObjMesh(fw, fh, kh));
      walls.Box({f.x0, kh, f.z0}, {f.x1, kh + bd.height, f.z1}, true,
                &tiled("City_Roofs", {"CityRoof"}, f.cx(), f.cz()));
    }
  }
  const Rect& pg = city.parkGrass;
  grass.Box({pg.x0, kh - 0.01, pg.z0}, {pg.x1, kh + 0.05, pg.z1}, false);
  for (const Rect& r : city.outerGrass) grass.Top(r, 0);
  // Drawn a tile's length at a time, so the wall out of view is culled with its tile.
  for (const Rect& r : city.edgeWalls) {
    const bool alongX = r.x1 - r.x0 > r.z1 - r.z0;
    const double lo = alongX ? r.x0 : r.z0, hi = alongX ? r.x1 : r.z1;
    for (double a = lo; a < hi; a += kTile) {
      const double b = std::min(a + kTile, hi);
      const Rect piece = alongX ? Rect{a, r.z0, b, r.z1} : Rect{r.x0, a, r.x1, b};
      tiled("City_EdgeWalls", {"CityConcrete", 0, false}, piece.cx(), piece.cz(), ObjMesh(gt, gt))
          .Box({piece.x0, 0, piece.z0}, {piece.x1, CityLayout::kEdgeWallHeight, piece.z1}, false);
    }
  }
  for (const Ramp& r : city.ramps)
    Wedge(tiled("City_Ramps", {"CityConcrete"}, r.start.x, r.start.z, ObjMesh(gt, gt)), r);
  // Lamps are thin: past a few hundred metres they are below a pixel, and their glow is in the fog.
  const MeshInfo pole{"CityMetal", 300}, head{"CityLampGlow", 400, false};
  constexpr double kPole = 6.0, kArm = 1.6;
  for (const citygen::Spot& s : city.lamps) {
    const Vec3 p = s.position, d{std::round(std::sin(s.yaw * kPi / 180)), 0, std::round(std::cos(s.yaw * kPi / 180))};
    ObjMesh& poles = tiled("City_LampPoles", pole, p.x, p.z);
    ObjMesh& heads = tiled("City_LampHeads", head, p.x, p.z);
    poles.Box({p.x - 0.1, p.y, p.z - 0.1}, {p.x + 0.1, p.y + kPole, p.z + 0.1}, false);
    const Vec3 tip = p + d * kArm;
    poles.Box({std::min(p.x, tip.x) - 0.06, p.y + kPole - 0.12, std::min(p.z, tip.z) - 0.06},
              {std::max(p.x, tip.x) + 0.06, p.y + kPole, std::max(p.z, tip.z) + 0.06});
    heads.Box({tip.x - 0.25, p.y + kPole - 0.22, tip.z - 0.25}, {tip.x + 0.25, p.y + kPole - 0.1, tip.z + 0.25});
  }
  for (const auto& [name, m] : meshes) files["meshes/city/" + name + ".obj"] = m.Text(header + ", " + name);

  // ---- street lamp template: the light at the arm's end, above the road ----
  {
    Json light = {
        {"name", "Light"},
        {"position", J(0, kPole - 0.3, kArm)},
        {"components",
         Json::array(
             {{{"type", "Light"},
               {"fields",
                {{"type", 2}, {"intensity", 2.6}, {"range", 22}, {"color", Json::array({1.0, 0.8, 0.5, 1.0})}}}}})}};
    Json t = {{"name", "CityStreetLamp"}, {"children", Json::array({light})}};
    files["templates/city/CityStreetLamp.json"] = t.dump(1) + "\n";
  }

  // ---- the scene ----
  Json objects = Json::array();
  {
    // The vehicle package's chase camera rig (as its template lays it out), which follows the player car;
    // the arrow to a mission's target rides on it. Night: the sky is the fog's colour.
    const Vec3 sp = city.playerSpawn.position;
    Json cam = Object("Main Camera", {sp.x, 5, sp.z - 16});
    cam["components"] = Json::array({{{"type", "VEKO_Camera"}, {"TPSMinimumFOV", 55}}, {{"type", "NAVO_Camera"}}});
    Json lens = Object("Camera", {0, 0, 0});
    lens["tag"] = "MainCamera";
    lens["components"] = Json::array({{{"type", "Camera"},
                                       {"fieldOfView", 60},
                                       {"nearClipPlane", 0.1},
                                       {"farClipPlane", 1500},
                                       {"clearFlags", 1},
                                       {"backgroundColor", Json::array({0.02, 0.03, 0.07, 1.0})}},
                                      {{"type", "AudioListener"}}});
    Json pivot = Object("Pivot", {0, 0, 0});
    pivot["children"] = Json::array({lens});
    cam["children"] = Json::array({pivot});
    objects.push_back(cam);
  }
  {
    Json moon = Object("Moon", {0, 0, 0});
    moon["rotation"] = J(35, 150, 0);
    moon["components"] = Json::array({{{"type", "Light"},
                                       {"fields",
                                        {{"type", 1},
                                         {"intensity", 0.3},
                                         {"shadows", 2},
                                         {"shadowStrength", 0.8},
                                         {"color", Json::array({0.55, 0.62, 0.85, 1.0})}}}}});
    objects.push_back(moon);
  }
  {
    // Night: a blue ambient so unlit sides are never black, and fog the colour of the sky.
    Json lighting = Object("Lighting", {0, 0, 0});
    lighting["components"] = Json::array({{{"type", "SceneLighting"},
                                           {"ambientLight", Json::array({0.1, 0.11, 0.16, 1.0})},
                                           {"fog", true},
                                           {"fogColor", Json::array({0.02, 0.03, 0.07, 1.0})},
                                           {"fogDensity", 0.0035}}});
    objects.push_back(lighting);
  }
  {
    // The framework's and the vehicle package's managers, the HUD canvas with its panels, and the vehicle
    // dashboard for speed and gear.
    auto manager = [](const std::string& type, Json fields = Json::object()) {
      fields["type"] = type;
      return Json({{"name", type}, {"components", Json::array({fields})}});
    };
    Json ms =
        Json::array({manager("NAVO_SceneManager", {{"levelType", 1}}), manager("VEKO_SceneManager"),
                     manager("NAVO_GameplayManager", {{"spawnPoint", "PlayerSpawn:NAVO_SpawnPoint"}, {"isDay", false}}),
                     manager("NAVO_MinimapManager"), manager("NAVO_CopsManager"), manager("ZELM_SceneManager"),
                     manager("EventSystem"), Json({{"name", "HUD"}, {"template", "ui/HUD"}}),
                     Json({{"name", "Dashboard"}, {"template", "ui/VEKO_Dashboard"}})});
    Json managers = Object("Managers", {0, 0, 0});
    managers["children"] = ms;
    objects.push_back(managers);
    // The music carries over scene loads, which only a root object can.
    objects.push_back(manager("NAVO_SoundtrackManager"));
  }
  {
    Json spawn = SpotObject(city.playerSpawn);
    spawn["components"] = Json::array({{{"type", "NAVO_SpawnPoint"}}});
    objects.push_back(spawn);
  }

  Json cityRoot = Object("City", {0, 0, 0});
  Json children = Json::array();
  {
    Json meshRoot = Object("Meshes", {0, 0, 0});
    Json ms = Json::array();
    for (const auto& [name, info] : meshInfo) {
      Json o = Object(name, {0, 0, 0});
      Json r = {{"type", "MeshRenderer"}, {"materials", Json::array({"city/" + info.material})}};
      if (info.drawDistance > 0) r["maxDrawDistance"] = info.drawDistance;
      if (!info.castShadows) r["castShadows"] = false;
      o["components"] = Json::array({{{"type", "MeshFilter"}, {"mesh", "city/" + name}}, r});
      ms.push_back(o);
    }
    meshRoot["children"] = ms;
    children.push_back(meshRoot);
  }
  {
    Json roads = Object("Roads", {0, 0, 0});
    Json rs = Json::array();
    for (size_t k = 0; k < city.roads.size(); ++k) {
      const Road& r = city.roads[k];
      const int line = static_cast<int>(k) % CityLayout::kLines;
      Json o = SlabObject((r.alongZ ? "Road_NS_" : "Road_EW_") + std::to_string(line), r.surface, 0, 1, "VEKO_Asphalt");
      o["layer"] = "CityRoad";
      rs.push_back(o);
    }
    roads["children"] = rs;
    children.push_back(roads);
  }
  {
    Json ground = Object("Ground", {0, 0, 0});
    Json gs = Json::array();
    for (const Block& b : city.blocks) {
      const std::string id = std::to_string(b.i) + "_" + std::to_string(b.j);
      switch (b.kind) {
        case BlockKind::Buildings: gs.push_back(SlabObject("Sidewalk_" + id, b.area, kh, 0.65, "")); break;
        case BlockKind::Park:
          gs.push_back(SlabObject("Sidewalk_" + id, b.area, kh, 0.65, ""));
          gs.push_back(SlabObject("ParkGrass", city.parkGrass, kh + 0.05, 0.3, "VEKO_Grass"));
          break;
        case BlockKind::CarPark: gs.push_back(SlabObject("CarPark", b.area, 0, 1, "VEKO_Sand")); break;
        case BlockKind::Service: gs.push_back(SlabObject("ServiceYard", b.area, 0, 1, "VEKO_Asphalt")); break;
      }
    }
    for (size_t k = 0; k < city.outerGrass.size(); ++k)
      gs.push_back(SlabObject("OuterGrass_" + std::to_string(k), city.outerGrass[k], 0, 1, "VEKO_Grass"));
    const double wh = CityLayout::kEdgeWallHeight;
    for (size_t k = 0; k < city.edgeWalls.size(); ++k) {
      const Rect& r = city.edgeWalls[k];
      gs.push_back(
          BoxObject("EdgeWall_" + std::to_string(k), {r.cx(), wh / 2, r.cz()}, {r.x1 - r.x0, wh, r.z1 - r.z0}, ""));
    }
    ground["children"] = gs;
    children.push_back(ground);
  }
  {
    Json bs = Json::array();
    int n = 0;
    for (const Block& b : city.blocks)
      for (const Building& bd : b.buildings) {
        const Rect& f = bd.footprint;
        bs.push_back(BoxObject("Building_" + std::to_string(n++), {f.cx(), kh + bd.height / 2, f.cz()},
                               {f.x1 - f.x0, bd.height, f.z1 - f.z0}, ""));
      }
    Json o = Object("Buildings", {0, 0, 0});
    o["children"] = bs;
    children.push_back(o);
  }
  {
    Json rs = Json::array();
    for (size_t k = 0; k < city.ramps.size(); ++k) {
      const Ramp& r = city.ramps[k];
      const double s = r.reversed ? -1 : 1, a = std::atan2(r.height, r.length), t = 1.0;
      const Vec3 centre{r.start.x, r.start.y + r.height / 2 - std::cos(a) * t / 2,
                        r.start.z + s * (r.length / 2 + std::sin(a) * t / 2)};
      Json o =
          BoxObject("Ramp_" + std::to_string(k), centre, {r.width, t, std::hypot(r.length, r.height)}, "VEKO_Asphalt");
      // Pitching the nose up (negative x) raises the far end.
      o["rotation"] = J(-s * std::round(a * 180 / kPi * 1000) / 1000, 0, 0);
      rs.push_back(o);
    }
    Json o = Object("Ramps", {0, 0, 0});
    o["children"] = rs;
    children.push_back(o);
  }
  cityRoot["children"] = children;
  objects.push_back(cityRoot);
  objects.push_back(TrafficObject(net));

  {
    Json ls = Json::array();
    for (const citygen::Spot& s : city.lamps) {
      Json o = {{"template", "city/CityStreetLamp"},
                {"name", s.name},
                {"position", J(s.position)},
                {"rotation", J(0, s.yaw, 0)}};
      ls.push_back(o);
    }
    Json o = Object("StreetLamps", {0, 0, 0});
    o["children"] = ls;
    objects.push_back(o);
  }
  {
    // Each mission: its objective below the mission manager (off until taken), its marker below the marker
    // manager (which hides them all while a mission runs) and the pose the player car is put at.
    auto placed = [](const std::string& tmpl, const citygen::Spot& s) {
      Json o = SpotObject(s);
      o["template"] = tmpl;
      return o;
    };
    auto mode = [](const std::string& name) {
      if (name == "Mission_CheckpointRun") return std::string("NAVO_MissionObjective_Checkpoint");
      if (name == "Mission_ConeRun") return std::string("NAVO_MissionObjective_Trailblazer");
      if (name == "Mission_Race") return std::string("NAVO_MissionObjective_Race");
      return std::string("NAVO_MissionObjective_Pursuit");
    };
    Json missions = Json::array(), markers = Json::array(), positions = Json::array(), markerRefs = Json::array();
    for (const Route& r : city.missions) {
      const std::string short_ = r.name.substr(r.name.find('_') + 1);
      const std::string path = "Missions/" + r.name;
      Json objective = {
          {"type", mode(r.name)},
          {"transportToThisLocation", "MissionPositions/Position_" + short_ + ":NAVO_MissionObjectivePosition"}};
      Json cs = Json::array();
      if (r.name == "Mission_CheckpointRun") {
        objective["timeLimited"] = true;
        objective["time"] = 30 * static_cast<int>(r.spots.size());
        for (size_t g = 0; g < r.spots.size(); ++g) {
          Json gate = placed("city/NAVO_Gate", r.spots[g]);
          gate["components"] = Json::array({{{"type", "NAVO_MissionObjective_CheckpointItem"}, {"Id", g}}});
          cs.push_back(gate);
        }
      } else if (r.name == "Mission_ConeRun") {
        objective["timeLimited"] = true;
        objective["time"] = 60;
        for (const citygen::Spot& s : r.spots) cs.push_back(placed("city/NAVO_Cone", s));
      } else {
        const bool race = r.name == "Mission_Race";
        // The route template's waypoints are laid out in the city's own coordinates.
        cs.push_back({{"template", race ? "city/NAVO_RaceRoute" : "city/NAVO_PursuitRoute"}, {"name", "Route"}});
        const std::string route = path + "/Route/Waypoints:VEKO_AIWaypointsContainer";
        objective["waypointPath"] = route;
        const std::string vehicle =
            race ? "NAVO_MissionObjective_Race_Vehicle" : "NAVO_MissionObjective_Pursuit_Vehicle";
        // The cars stay off until the mission switches them on: a car would look for its route the moment
        // it wakes, before the scene's references are resolved.
        Json cars = Json::array();
        for (const citygen::Spot& v : r.vehicles) {
          Json car = placed(race ? "city/NAVO_RacerVehicle" : "city/NAVO_PursuitVehicle", v);
          car["active"] = false;
          car["components"] = Json::array({{{"type", vehicle}, {"waypointPath", route}}});
          cs.push_back(car);
          cars.push_back(path + "/" + v.name);
        }
        objective["gameobjectsToEnable"] = cars;
        if (race) {
          citygen::Spot finish = r.vehicles.front();
          finish.name = "Finish";
          finish.position.x -= 8;  // behind the grid: the line is crossed at the end of the lap
          cs.push_back(placed("city/NAVO_FinishLine", finish));
          objective["finisher"] = path + "/Finish:NAVO_MissionObjective_Race_Finisher";
        } else {
          objective["pursuitVehicle"] = path + "/" + r.vehicles.front().name + ":" + vehicle;
          objective["timeLimited"] = true;
          objective["time"] = 120;
        }
      }
      Json m = Object(r.name, {0, 0, 0});
      m["active"] = false;  // wakes, and collects its gates or cars, when taken
      m["components"] = Json::array({objective});
      m["children"] = cs;
      missions.push_back(m);

      Json marker = SpotObject(r.marker);
      marker["name"] = "Marker_" + short_;
      // Markers stand in a lane: on this layer the traffic's rays pass through the trigger instead of queueing
      // in front of it for good.
      marker["layer"] = "Ignore Raycast";
      Json glow = Object("Glow", {0, 0.02, 0});
      glow["scale"] = J(4, 0.04, 4);
      glow["components"] = Json::array({{{"type", "MeshFilter"}, {"mesh", "Cube"}},
                                        {{"type", "MeshRenderer"}, {"materials", Json::array({"city/CityLampGlow"})}}});
      marker["children"] = Json::array({glow});
      marker["components"] =
          Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", J(0, 1.5, 0)}, {"size", J(4, 3, 4)}},
                       {{"type", "NAVO_Marker"}, {"connectedMission", path + ":" + mode(r.name)}}});
      markers.push_back(marker);
      markerRefs.push_back("Markers/Marker_" + short_ + ":NAVO_Marker");

      Json pos = SpotObject(r.start);
      pos["name"] = "Position_" + short_;
      pos["components"] = Json::array({{{"type", "NAVO_MissionObjectivePosition"}}});
      positions.push_back(pos);
    }
    Json o = Object("Missions", {0, 0, 0});
    o["components"] = Json::array({{{"type", "NAVO_MissionObjectiveManager"}}});
    o["children"] = missions;
    objects.push_back(o);
    Json mk = Object("Markers", {0, 0, 0});
    mk["components"] = Json::array({{{"type", "NAVO_MarkerManager"}, {"allMarkers", markerRefs}}});
    mk["children"] = markers;
    objects.push_back(mk);
    Json ps = Object("MissionPositions", {0, 0, 0});
    ps["components"] = Json::array({{{"type", "NAVO_MissionObjectivePositionsManager"}}});
    ps["children"] = positions;
    objects.push_back(ps);
  }
  for (const citygen::Spot& s : city.services) {
    // The free car and the garage are markers of their own, the repair station a trigger that repairs the
    // player car; the gas station has nothing yet.
    Json o = SpotObject(s);
    const char* type = s.name == "FreeCar"         ? "NAVO_Marker_Car"
                       : s.name == "Garage"        ? "NAVO_Marker_Garage"
                       : s.name == "RepairStation" ? "NAVO_RepairStation"
                                                   : nullptr;
    if (type) {
      o["components"] =
          Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", J(0, 1.5, 0)}, {"size", J(4, 3, 4)}},
                       {{"type", type}}});
      Json glow = Object("Glow", {0, 0.02, 0});
      glow["scale"] = J(4, 0.04, 4);
      glow["components"] = Json::array({{{"type", "MeshFilter"}, {"mesh", "Cube"}},
                                        {{"type", "MeshRenderer"}, {"materials", Json::array({"city/CityLampGlow"})}}});
      o["children"] = Json::array({glow});
    }
    objects.push_back(o);
  }

  files[std::string("scenes/") + kSceneName + ".json"] = Json({{"objects", objects}}).dump(1) + "\n";
  files[std::string("traffic/") + kSceneName + ".lanes.json"] = LinesPerRecord(net.ToJson());

  // ---- navigation mesh, baked from the road slabs the scene gives the road layer ----
  {
    engine::NavMeshGeometry geometry;
    for (const Road& r : city.roads) {
      const Rect& f = r.surface;
      engine::Vector3 corners[8];
      for (int k = 0; k < 8; ++k)
        corners[k] = {static_cast<float>((k & 1) ? f.x1 : f.x0), (k & 2) ? 0.0f : -1.0f,
                      static_cast<float>((k & 4) ? f.z1 : f.z0)};
      geometry.AddBox(corners);
    }
    std::string why;
    auto mesh = engine::NavMeshData::Bake(geometry, engine::NavMeshBuildSettings{}, &why);
    if (!mesh) {
      engine::Log::Error("citygen cannot bake the navigation mesh: {}", why);
      return false;
    }
    const std::vector<uint8_t> bytes = mesh->Serialize();
    files[engine::NavMeshSystem::StoredName(kSceneName)] = std::string(bytes.begin(), bytes.end());
  }

  for (const auto& [rel, text] : files) {
    const std::filesystem::path p = std::filesystem::path(assetsRoot) / rel;
    if (!engine::FileUtil::EnsureDirectory(p.parent_path()) || !engine::FileUtil::WriteTextAtomic(p, text)) {
      engine::Log::Error("citygen cannot write \"{}\"", p.string());
      return false;
    }
    if (written) written->push_back(rel);
  }
  return true;
}

}  // namespace citygen

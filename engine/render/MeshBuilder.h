#pragma once
// Generators of the primitive meshes that scenes and tests use (box, cylinder, plane, sphere, quad).
#include <memory>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
 public:
  // A box centred on the origin; 24 vertices so each face has its own normals and uv.
  static std::shared_ptr<Mesh> MakeBox(Vector3 size = Vector3::one());
  // Along y, centred on the origin, with caps.
  static std::shared_ptr<Mesh> MakeCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
  // In the xz plane facing +y, centred on the origin, `subdivisions` quads per side.
  static std::shared_ptr<Mesh> MakePlane(float width = 10.0f, float depth = 10.0f, int subdivisions = 10);
  static std::shared_ptr<Mesh> MakeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // A unit quad in the xy plane facing -z (towards a camera looking along +z).
  static std::shared_ptr<Mesh> MakeQuad(Vector2 size = Vector2::one());
  // The built-in mesh of that name ("Cube", "Cylinder", "Plane", "Sphere", "Quad"), nullptr otherwise.
  static std::shared_ptr<Mesh> BuiltIn(std::string_view name);
  // Wavefront OBJ text; nullptr with a log line when it cannot be parsed.
  static std::shared_ptr<Mesh> FromObjFile(const std::string& path);
};

}  // namespace engine

#pragma once
// The CPU half of drawing one camera's view: culls renderers against the view, sorts opaque items by
// material then front to back, blended items back to front, and lays particles and trails into one vertex
// array of camera-facing quads. The GL back end only uploads and draws what it produces.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"

namespace engine {

class World;
class Camera;
class Mesh;
class Material;
class Renderer;
class DecalProjector;
class Texture;

class FrameBuilder {
 public:
  struct MeshItem {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    Matrix4x4 model;
    float distance = 0;  ///< camera to bounds centre, metres
    uint64_t sortKey = 0;
  };
  struct QuadVertex {
    Vector3 position;  ///< world space
    Vector2 uv;
    Color color;
  };
  // A run of QuadVertex triangles (6 vertices per quad) drawn with one material.
  struct QuadBatch {
    const Material* material = nullptr;  ///< nullptr: default particle look (soft white)
    const Texture* texture = nullptr;    ///< overrides the material's main texture (font atlases)
    int firstVertex = 0;
    int vertexCount = 0;
    float distance = 0;
  };
  struct DecalItem {
    const Material* material = nullptr;
    Matrix4x4 boxToWorld;  ///< unit cube (-0.5..0.5) to world
    float opacity = 1;
  };
  struct LightItem {
    bool directional = false;
    Vector3 position;   ///< point lights
    Vector3 direction;  ///< directional: the way the light travels
    Color color;        ///< colour × intensity
    float range = 10;
  };
  // Blended draws in back-to-front order: a mesh item or a quad batch.
  struct BlendedItem {
    bool isQuads = false;
    int index = 0;
    float distance = 0;
  };
  // A glow drawn additively over the view at a light's screen position.
  struct FlareItem {
    Vector3 viewport;   ///< x, y in 0..1, z distance in front
    float size = 0.1f;  ///< fraction of the view height
    Color color;        ///< premultiplied by brightness
    const Texture* texture = nullptr;
  };
  struct Frame {
    Matrix4x4 view, projection, viewProjection;
    Vector3 cameraPosition;
    std::vector<MeshItem> opaque;
    std::vector<MeshItem> transparent;
    std::vector<QuadVertex> quadVertices;
    std::vector<QuadBatch> quadBatches;
    std::vector<BlendedItem> blended;
    std::vector<DecalItem> decals;
    std::vector<LightItem> lights;  ///< directional first, then nearest point lights
    std::vector<FlareItem> flares;
    Color ambient;
    int culled = 0;
    void Clear();
  };

  // Most lights used per frame (the back end's shader arrays are this long).
  static constexpr int kMaxLights = 8;

  // Fills `out` for `camera` from the enabled renderers, decals, text and lights of `world`; reuses the
  // vectors' capacity across frames.
  static void Build(World& world, const Camera& camera, Frame& out);
  // True when the world-space box lies at least partly inside the view volume.
  static bool Visible(const Matrix4x4& viewProjection, Vector3 min, Vector3 max);
};

}  // namespace engine

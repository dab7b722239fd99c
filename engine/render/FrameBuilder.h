#pragma once
// The CPU half of drawing one camera's view: culls renderers against the view, sorts opaque items by
// material then front to back, blended items back to front, and lays particles and trails into one vertex
// array of camera-facing quads. The GL back end only uploads and draws what it produces.
#include <cstdint>
#include <vector>

#include "engine/core/Layers.h"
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
    bool receiveShadows = true;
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
    bool spot = false;
    Vector3 position;   ///< point and spot lights
    Vector3 direction;  ///< directional and spot: the way the light travels (unit)
    Color color;        ///< colour × intensity
    float range = 10;
    float spotCos = -1;  ///< cosine of half the cone angle
  };
  // Point and spot lights binned by world x/z cell, so a fragment loops over the few lights that may
  // reach it however many the frame has. A light goes into every cell its range circle touches.
  struct LightGrid {
    float originX = 0, originZ = 0;  ///< south-west corner
    float cellSize = 8;              ///< metres
    int nx = 0, nz = 0;
    std::vector<uint32_t> cells;       ///< per cell (z * nx + x): first index << 8 | count
    std::vector<uint32_t> indices;     ///< into the point and spot lights (Frame::lights after the directional ones)
    int Cell(float x, float z) const;  ///< -1 outside the grid
  };
  // The directional light's shadow: a depth view fitted round the camera and the casters inside it.
  struct ShadowView {
    bool enabled = false;
    Matrix4x4 viewProjection;
    float strength = 1;
    std::vector<MeshItem> casters;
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
    std::vector<LightItem> lights;  ///< directional first (directionalCount), then point and spot lights
    int directionalCount = 0;
    LightGrid lightGrid;
    ShadowView shadow;
    std::vector<FlareItem> flares;
    Color ambient;
    int culled = 0;
    void Clear();
  };

  // Directional lights per frame (the shader's uniform arrays are this long); the first may cast shadows.
  static constexpr int kMaxDirectionalLights = 4;
  // Point and spot lights per frame, nearest the camera first, and per grid cell.
  static constexpr int kMaxLights = 1024;
  static constexpr int kMaxLightsPerCell = 12;
  static constexpr int kMaxGridCells = 128;     ///< each way
  static constexpr float kMaxLightRange = 500;  ///< metres; longer ranges are cut to this
  static constexpr float kShadowRadius = 70;    ///< metres round the camera's focus that get moon shadows
  static constexpr int kShadowMapSize = 1024;

  // Fills `out` for `camera` from the enabled renderers, decals, text and lights of `world`; reuses the
  // vectors' capacity across frames.
  static void Build(World& world, const Camera& camera, Frame& out);
  // True when the world-space box lies at least partly inside the view volume.
  static bool Visible(const Matrix4x4& viewProjection, Vector3 min, Vector3 max);

 private:
  static void SelectLights(World& world, const Camera& camera, Frame& out);
  static void CollectCasters(World& world, LayerMask mask, Frame& out);
};

}  // namespace engine

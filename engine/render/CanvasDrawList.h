#pragma once
// The hand-over between the UI toolkit and the GL back end: each frame every screen-space canvas submits a
// list of quads; the back end draws them over the 3D views, canvases by sort order, quads in list order.
//
// Use (UI side), once per frame, any time before the back end draws the frame:
//   auto& list = engine::CanvasDrawList::Frame(world).Submit("HUD", canvasSortOrder);
//   list.quads.push_back({{bl, tl, tr, br}, {uv0, uv1, uv2, uv3}, color, texture});
// Corner positions are screen pixels, origin bottom-left (Screen::width() x Screen::height()); corners go
// bottom-left, top-left, top-right, bottom-right. `texture` nullptr draws plain `color`; the texture's
// pixels are multiplied by `color`. Alpha blends over what is below. Lists are emptied at the start of each
// frame (WorldSystem::OnFrameStart), so a canvas that stops submitting disappears.
//
// A submitter that mostly draws what it drew last frame hands its list in with Keep instead: it gets the
// same list back each frame with last frame's quads still in it, and writes only what changed.
//
// A world-space canvas's list has `worldSpace` set: its corners are points of the canvas's own plane, which
// `toWorld` places in the world (or, with `faceCamera`, `position` and `scale` with each camera's rotation).
// Every camera whose culling mask holds `layer` draws it after its blended pass, depth-tested, far to near.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Texture.h"

namespace engine {

class CanvasDrawList : public WorldSystem {
 public:
  struct Quad {
    std::array<Vector2, 4> corners;  ///< pixels: bottom-left, top-left, top-right, bottom-right
    std::array<Vector2, 4> uvs{Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}};
    Color color = Color::white();
    const Texture* texture = nullptr;  ///< nullptr: white; must stay alive until the frame is drawn
    // Axis-aligned quad from a pixel rectangle and a uv rectangle.
    static Quad FromRect(const Rect& pixels, Color color = Color::white(), const Texture* texture = nullptr,
                         const Rect& uv = Rect{0, 0, 1, 1});
  };
  struct Canvas {
    std::string name;
    int sortOrder = 0;        ///< higher draws later (on top)
    std::vector<Quad> quads;  ///< drawn in order
    // Pixels outside this rectangle are not drawn when `clip` is set (scroll views' masks use their own).
    bool clip = false;
    Rect clipRect;
    bool worldSpace = false;
    Matrix4x4 toWorld = Matrix4x4::identity();  ///< world canvases: canvas plane to world
    bool faceCamera = false;
    Vector3 position;        ///< world canvases: the canvas's world position (metres)
    Vector3 scale{1, 1, 1};  ///< world canvases: world size of one canvas unit
    int layer = 0;           ///< world canvases: drawn by cameras whose culling mask holds it
  };

  explicit CanvasDrawList(World&) {}
  // The lists of `world` (created on first use).
  static CanvasDrawList& Frame(World& world);
  static CanvasDrawList& Frame() { return Frame(World::Current()); }

  // A new, empty canvas list for this frame; valid until the next frame starts.
  Canvas& Submit(std::string name, int sortOrder = 0);
  // The list `owner` kept, drawn this frame (once, however often it is handed in), quads as the owner left
  // them; `fresh` is set when the list is new and empty. It stays until Forget or Clear; a frame that does
  // not hand it in does not draw it.
  Canvas& Keep(const void* owner, std::string_view name, int sortOrder, bool& fresh);
  void Forget(const void* owner);
  // Canvases in drawing order: by sort order, then in submission order.
  std::vector<const Canvas*> Ordered() const;
  size_t quadCount() const;
  // Drops every list, kept ones too.
  void Clear();

  void OnFrameStart() override;

 private:
  struct Kept {
    const void* owner = nullptr;
    std::unique_ptr<Canvas> list;
    uint64_t frame = 0;  // the frame it was last handed in
  };
  std::vector<std::unique_ptr<Canvas>> canvases_;  // this frame's one-off lists; stable addresses
  std::vector<Kept> kept_;
  std::vector<Canvas*> frame_;  // this frame's lists in submission order
  uint64_t frameCount_ = 1;
};

}  // namespace engine

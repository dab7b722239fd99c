#pragma once
// Draws a whole texture, or a part of it, into its rectangle: an image file or a camera's render texture
// (a minimap, a rear-view mirror).
#include <memory>

#include "engine/render/AssetField.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  CD_COMPONENT(RawImage, Graphic)
  std::shared_ptr<Texture> texture;  ///< none: a plain rectangle of `color`
  Rect uvRect{0, 0, 1, 1};           ///< the part of the texture shown, in 0..1
  CD_FIELDS(texture, uvRect)


 protected:
  void Build(std::vector<CanvasDrawList::Quad>& out, Color tint) const override;
  bool SameInputs() const override;

 private:
  mutable const Texture* drawnTexture_ = nullptr;
  mutable Rect drawnUv_;
};

}  // namespace engine

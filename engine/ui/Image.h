#pragma once
// Draws a sprite (or plain colour) stretched, nine-sliced or partly filled into its rectangle.
#include <memory>

#include "engine/render/AssetField.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class Image : public Graphic, public ILayoutElement {
 public:
  CD_COMPONENT(Image, Graphic)
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // fillOrigin values per method.
  enum class OriginHorizontal { Left, Right };
  enum class OriginVertical { Bottom, Top };
  enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
  enum class Origin180 { Bottom, Left, Top, Right };
  enum class Origin360 { Bottom, Right, Top, Left };

  std::shared_ptr<Sprite> sprite;  ///< none: a plain rectangle of `color`
  Type type = Type::Simple;
  bool preserveAspect = false;  ///< Simple/Filled: fit the sprite's aspect inside the rectangle
  bool fillCenter = true;       ///< Sliced: draw the middle
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;                 ///< one of the Origin enums of `fillMethod`
  bool fillClockwise = true;          ///< radial fills
  float pixelsPerUnitMultiplier = 1;  ///< Sliced: scales the border

  Image() = default;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v);  // clamped to 0..1; NaN is refused
  // Sizes the rectangle to the sprite's pixel size.
  void SetNativeSize();

  LayoutSizes GetLayoutSizes(int axis) const override;
  void VisitFields(FieldVisitor& v) override;

 protected:
  void Build(std::vector<CanvasDrawList::Quad>& out, Color tint) const override;
  bool SameInputs() const override;

 private:
  Rect DrawingRect() const;  // local, after preserveAspect
  float fillAmount_ = 1;     ///< 0..1, Filled

  // Everything of the sprite and the settings Build reads, as it read them last.
  struct DrawnKey {
    std::shared_ptr<Sprite> sprite;  // held, so its address is not reused while compared
    const Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    Rect spriteRect;
    Vector4 border;
    float pixelsPerUnit = 0, pixelsPerUnitMultiplier = 0, fillAmount = 0;
    int type = -1, fillMethod = 0, fillOrigin = 0;
    bool preserveAspect = false, fillCenter = false, fillClockwise = false;
  };
  mutable DrawnKey drawnKey_;
};

}  // namespace engine

CD_ENUM_NAMES(engine::Image::Type, "Simple", "Sliced", "Filled")
CD_ENUM_NAMES(engine::Image::FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360")

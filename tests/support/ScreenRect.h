#pragma once
// Places a UI object as a rectangle in screen pixels: bottom-left corner at `pos`, `size` wide and high.
// Header only: it needs the UI library, which the tests that use it link.
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

inline engine::RectTransform& PlaceInPixels(engine::SceneObject& o, engine::Vector2 pos, engine::Vector2 size) {
  auto& rt = engine::RectTransform::Of(o);
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0, 0});
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(pos);
  return rt;
}

}  // namespace testing_support

#pragma once
// Screen UI for tests. Header only: it needs the UI library, which the tests that use it link.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

// A root canvas on the UI layer that scales the game's 1280x720 layouts with the screen.
inline engine::SceneObject& ScreenCanvas(engine::World& world) {
  engine::SceneObject& c = world.CreateObject("Canvas");
  c.SetLayer(5);
  auto& cv = c.AddComponent<engine::Canvas>();
  cv.uiScaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
  cv.referenceResolution = {1280, 720};
  return c;
}

// Places a UI object as a rectangle in screen pixels: bottom-left corner at `pos`, `size` wide and high.
inline engine::RectTransform& PlaceInPixels(engine::SceneObject& o, engine::Vector2 pos, engine::Vector2 size) {
  auto& rt = engine::RectTransform::Of(o);
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0, 0});
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(pos);
  return rt;
}

}  // namespace testing_support

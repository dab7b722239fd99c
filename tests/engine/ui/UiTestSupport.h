#pragma once
// A world with an 800x600 screen, a canvas and an event system fed only by the test.
#include <string>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "support/Harness.h"
#include "support/ScreenRect.h"

namespace ui_test {

class UiTest : public testing_support::WorldTest {
 protected:
  UiTest() {
    engine::Screen::SetSize(800, 600);
    canvasObj = &world.CreateObject("Canvas");
    canvas = &canvasObj->AddComponent<engine::Canvas>();
    auto& esObj = world.CreateObject("EventSystem");
    events = &esObj.AddComponent<engine::EventSystem>();
    events->readInput = false;
  }

  // A rectangle placed in screen pixels (bottom-left corner at `pos`) under `parent`.
  engine::SceneObject& Widget(engine::SceneObject& parent, const std::string& name, engine::Vector2 pos,
                              engine::Vector2 size) {
    engine::SceneObject& o = parent.CreateChild(name);
    testing_support::PlaceInPixels(o, pos, size);
    return o;
  }
  engine::SceneObject& Box(engine::SceneObject& parent, const std::string& name, engine::Vector2 pos,
                           engine::Vector2 size) {
    engine::SceneObject& o = Widget(parent, name, pos, size);
    o.AddComponent<engine::Image>();
    return o;
  }
  void Tap(engine::Vector2 p, int id = 0) {
    events->PointerDown(id, p);
    events->PointerUp(id, p);
  }

  engine::SceneObject* canvasObj = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::EventSystem* events = nullptr;
};

}  // namespace ui_test

/*
 * Clicks a widget by sending a pointer press and release to the centre of its rectangle. The path
 * overload finds the object and passes it on; the other one locates the centre, checks by raycast
 * what lies on top there, and only then sends the events.
 */
#include "engine/ui/UIDriver.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::UIDriver {

std::optional<Vector2> ScreenCentre(SceneObject& obj) {
  auto* rt = obj.GetComponent<RectTransform>();
  auto* canvas = obj.GetComponentInParent<Canvas>();
  if (!rt || !canvas) return std::nullopt;
  Canvas* root = canvas->rootCanvas();
  if (!root || !root->drawsOnScreen()) return std::nullopt;
  // Corners read before layout could be out of date.
  root->EnsureLayout();
  auto c = rt->GetWorldCorners();
  // The midpoint of two opposite corners: (100, 50) and (300, 90) give (200, 70).
  return Vector2{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

bool Click(SceneObject& obj) {
  EventSystem* events = EventSystem::current();
  if (!events) {
    Log::Warning("UI driver: no event system to click \"{}\" with", obj.name());
    return false;
  }
  auto centre = ScreenCentre(obj);
  if (!centre) {
    Log::Warning("UI driver: \"{}\" is not on a screen canvas", obj.name());
    return false;
  }
  auto hits = events->RaycastAll(*centre);
  if (hits.empty() || !hits.front().gameObject) {
    Log::Warning("UI driver: nothing takes a pointer at the centre of \"{}\"", obj.name());
    return false;
  }
  SceneObject* top = hits.front().gameObject.get();
  // A hit on a descendant, such as a button's label, counts as a hit on the object.
  if (top != &obj && !top->transform().IsChildOf(obj.transform())) {
    Log::Warning("UI driver: \"{}\" is covered by \"{}\"", obj.name(), top->name());
    return false;
  }
  // A click handler may load a scene or destroy its own button; that waits until the click is delivered.
  obj.world().RunAsCallback([&] {
    events->PointerDown(kPointerId, *centre);
    events->PointerUp(kPointerId, *centre);
  });
  // Tells that the press and release were sent, not that a handler reacted.
  return true;
}

bool Click(World& world, std::string_view path) {
  SceneObject* obj = world.Find(path);
  if (!obj) {
    Log::Warning("UI driver: no active object \"{}\" to click", std::string(path));
    return false;
  }
  return Click(*obj);
}

}  // namespace engine::UIDriver

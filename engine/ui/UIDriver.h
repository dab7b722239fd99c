#pragma once
// Drives the screens as a player's pointer would, for tests and unattended runs: a click is a pointer
// pressed and released at the widget's centre through the event system, so whatever covers the widget,
// a non-interactable button or a hidden panel stops it exactly as it stops a player.
#include <optional>
#include <string_view>

#include "engine/math/Vector.h"

namespace engine {

class SceneObject;
class World;

namespace UIDriver {

// The pointer id the driver presses with; kept apart from the mouse (-1) and real touches (0 and up).
inline constexpr int kPointerId = 1000;

// The screen point at the centre of an object's rectangle, after its canvas is laid out; none when the
// object has no rectangle or is not on a screen canvas.
std::optional<Vector2> ScreenCentre(SceneObject& obj);

// Clicks the active object at `path` (a name or "Parent/Child" path). False, with a warning naming the
// object, when it is missing, not on screen, there is no event system, or another widget is on top.
bool Click(World& world, std::string_view path);
bool Click(SceneObject& obj);

}  // namespace UIDriver
}  // namespace engine

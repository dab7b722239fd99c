#pragma once
// Input scripts: the key presses a scene that drives itself is fed in a run of a fixed number of frames.
// The scene file names its script ("inputScript"); the package that owns the script registers it by that
// name, so the app needs to know neither.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Feeds the input of frame `frame` of `totalFrames`; called before the input system's frame starts.
using InputScript = std::function<void(int frame, int totalFrames)>;

namespace InputScripts {
// Returns true so it can register from a static initialiser; a second script of the same name replaces the first.
bool Register(std::string name, InputScript script);
const InputScript* Find(std::string_view name);  // null when none has that name
}  // namespace InputScripts

}  // namespace engine

#pragma once
// What the UI toolkit reads of the input each frame, reachable without linking the input library:
// the input library installs the reader when it is linked; without it the UI sees no input.
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/math/Vector.h"

namespace engine {

class UiInputBridge {
 public:
  struct Snapshot {
    bool mouseMoved = false;  ///< the mouse has reported a position at least once
    Vector2 mousePosition;
    bool leftWentDown = false;
    bool leftWentUp = false;
    Vector2 scroll;
    std::vector<Touch> touches;  ///< this frame's touches with their phases
    std::string text;            ///< typed this frame
    bool backspace = false;
    bool submit = false;  ///< Enter, keypad Enter or Escape went down
  };
  using Reader = std::function<void(Snapshot&)>;

  static void SetReader(Reader r) { reader() = std::move(r); }
  // False when no input library is linked.
  static bool Read(Snapshot& out) {
    out = Snapshot{};
    if (!reader()) return false;
    reader()(out);
    return true;
  }

 private:
  static Reader& reader() {
    static Reader r;
    return r;
  }
};

}  // namespace engine

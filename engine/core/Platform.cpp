#include "engine/core/Platform.h"

namespace engine::Platform {
namespace {
bool focused = true;
}

bool HasFocus() { return focused; }

void ReportFocus(bool now) {
  // Window systems repeat themselves (a minimise after a focus loss): one change is one event.
  if (now == focused) return;
  focused = now;
  FocusChanged().Raise(now);
}

Event<bool>& FocusChanged() {
  static Event<bool> event;
  return event;
}

}  // namespace engine::Platform

// The window's focus events reach the game through the app's feed as SDL delivers them: losing the focus or
// being minimised is one loss, getting it back one gain, and other window events are left alone.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/SdlWindow.h"
#include "engine/core/Platform.h"
#include "engine/core/World.h"

namespace {

TEST(WindowFocus, SdlWindowEventsReportEachChangeOnce) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  engine::World world;
  std::vector<bool> heard;
  const engine::HandlerId id = engine::Platform::FocusChanged().Add([&](bool f) { heard.push_back(f); });
  struct Case {
    Uint8 event;
    bool handled;
    bool focusAfter;
  };
  // Minimised after the focus went is no second loss; a resize is not about focus at all; a window restored
  // without the focus (here: no window at all) has not come back yet.
  const Case cases[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, true, false},   {SDL_WINDOWEVENT_MINIMIZED, true, false},
      {SDL_WINDOWEVENT_SIZE_CHANGED, false, false}, {SDL_WINDOWEVENT_FOCUS_GAINED, true, true},
      {SDL_WINDOWEVENT_MINIMIZED, true, false},     {SDL_WINDOWEVENT_RESTORED, false, false},
      {SDL_WINDOWEVENT_FOCUS_GAINED, true, true},
  };
  for (const Case& c : cases) {
    SDL_Event out{};
    out.type = SDL_WINDOWEVENT;
    out.window.event = c.event;
    ASSERT_EQ(SDL_PushEvent(&out), 1) << SDL_GetError();
    SDL_Event ev;
    bool handled = false;
    while (SDL_PollEvent(&ev)) handled = citydrive::HandleWindowFocus(world, ev) || handled;
    EXPECT_EQ(handled, c.handled) << int(c.event);
    EXPECT_EQ(engine::Platform::HasFocus(), c.focusAfter) << int(c.event);
  }
  EXPECT_EQ(heard, (std::vector<bool>{false, true, false, true}));
  engine::Platform::FocusChanged().Remove(id);
  SDL_Quit();
}

}  // namespace

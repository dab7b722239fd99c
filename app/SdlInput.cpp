/*
 * Translates SDL events into the engine's own input terms and feeds them to the static Input
 * functions. Run's window loop passes each polled event to Handle, and only then calls
 * Input::BeginFrame and World::Step. Handle converts keys, pad buttons and stick values through
 * the small stateless helpers at the top, and drops keys and buttons they have no match for.
 * Positions leave here in pixels with y growing upwards, while SDL's grows downwards. The only
 * state kept between events is the one open controller.
 */
#include "SdlInput.h"

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace citydrive {
namespace {

using engine::KeyCode;

// Maps by the layout's key symbol, not by the key's physical place. The range checks rely on
// KeyCode listing its letters, digits, function keys and keypad 1 to 9 consecutively in SDL's
// order: SDLK_c is SDLK_a + 2, so it becomes KeyCode::A + 2. Reordering those enumerators would
// silently remap keys.
KeyCode ToKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
  switch (k) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_CAPSLOCK: return KeyCode::CapsLock;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_BACKSLASH: return KeyCode::Backslash;
    case SDLK_SEMICOLON: return KeyCode::Semicolon;
    case SDLK_QUOTE: return KeyCode::Quote;
    case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    // SDL numbers keypad 0 after keypad 9, so it cannot join the 1 to 9 range above.
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
    case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
    case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
    default: return KeyCode::None;
  }
}

// Face buttons are matched by position, with SDL's A at the bottom as South. Count stands for "no
// such button" and must be filtered out before feeding, as Handle does.
engine::Gamepad::Button ToButton(Uint8 b) {
  using B = engine::Gamepad::Button;
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return B::South;
    case SDL_CONTROLLER_BUTTON_B: return B::East;
    case SDL_CONTROLLER_BUTTON_X: return B::West;
    case SDL_CONTROLLER_BUTTON_Y: return B::North;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return B::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return B::RightShoulder;
    case SDL_CONTROLLER_BUTTON_BACK: return B::Select;
    case SDL_CONTROLLER_BUTTON_START: return B::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return B::LeftStickPress;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return B::RightStickPress;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return B::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return B::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return B::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return B::DpadRight;
    default: return B::Count;
  }
}

// A Sint16 reaches one step further below zero than above it, so each side has its own divisor:
// -32768 gives exactly -1, 32767 exactly 1, and 0 stays 0.
float AxisValue(Sint16 v) { return v < 0 ? v / 32768.0f : v / 32767.0f; }

}  // namespace

// Starting the subsystem also queues an added event for each controller already plugged in, so
// Handle opens those the same way as ones connected later.
SdlInput::SdlInput() { SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER); }

SdlInput::~SdlInput() {
  if (pad_) SDL_GameControllerClose(pad_);
}

void SdlInput::Handle(const SDL_Event& ev, int windowWidth, int windowHeight) {
  using engine::Input;
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A held key sends repeated key-downs; dropping them leaves one press and one release.
      if (ev.key.repeat) break;
      if (KeyCode k = ToKey(ev.key.keysym.sym); k != KeyCode::None) Input::FeedKey(k, ev.type == SDL_KEYDOWN);
      break;
    // Typed characters arrive as UTF-8 with layout and shift applied, apart from the key events,
    // so one keystroke can feed both a key and text.
    case SDL_TEXTINPUT: Input::FeedText(ev.text.text); break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as touches too
      Input::FeedMousePosition({static_cast<float>(ev.motion.x), static_cast<float>(windowHeight - ev.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID) break;
      // Left is 0 and right is 1; the middle button and any extra side buttons all share 2.
      int button = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      // The position goes in before the button, so the click is fed with the pointer already where
      // it happened.
      Input::FeedMousePosition({static_cast<float>(ev.button.x), static_cast<float>(windowHeight - ev.button.y)});
      Input::FeedMouseButton(button, ev.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEWHEEL:
      Input::FeedMouseScroll({static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      auto phase = ev.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                   : ev.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                             : engine::TouchPhase::Moved;
      // Finger coordinates are fractions of the window: in 1280 by 720, a touch at (0.25, 0.25)
      // becomes (320, 540).
      Input::FeedTouch(static_cast<int>(ev.tfinger.fingerId), phase,
                       {ev.tfinger.x * windowWidth, (1.0f - ev.tfinger.y) * windowHeight});
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For an added event, `which` is the device index that the open call expects. Only one pad
      // is held, and SDL sends button and axis events just for opened controllers, so a second one
      // stays silent. If opening fails, pad_ stays null and the next added event tries again.
      if (!pad_) pad_ = SDL_GameControllerOpen(ev.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto b = ToButton(ev.cbutton.button); b != engine::Gamepad::Button::Count)
        Input::FeedGamepadButton(b, ev.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      using A = engine::Gamepad::Axis;
      float v = AxisValue(ev.caxis.value);
      switch (ev.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: Input::FeedGamepadAxis(A::LeftStickX, v); break;
        // SDL reports a stick pushed up as negative; the sign is turned so that fully up, -32768,
        // feeds 1. Triggers rest at 0 and only go positive, so they need no turn.
        case SDL_CONTROLLER_AXIS_LEFTY: Input::FeedGamepadAxis(A::LeftStickY, -v); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: Input::FeedGamepadAxis(A::RightStickX, v); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: Input::FeedGamepadAxis(A::RightStickY, -v); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: Input::FeedGamepadAxis(A::LeftTrigger, v); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: Input::FeedGamepadAxis(A::RightTrigger, v); break;
        default: break;
      }
      break;
    }
    // Quit and window events also pass through here and are ignored; Run's loop acts on them
    // itself.
    default: break;
  }
}

}  // namespace citydrive

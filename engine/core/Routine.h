#pragma once
// Routines: coroutines that belong to a component and wait for frames, seconds, fixed steps or conditions.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, FixedStep, EndOfFrame, Until, While, Routine };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double amount = 0;  // seconds to wait, turned into a due time when the routine is filed
  std::function<bool()> predicate;
  uint64_t routine = 0;  // id of the routine being waited for
};

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  WaitState state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(state); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// co_await NextFrame(): resume next frame after Update.
inline detail::WaitAwaiter NextFrame() { return {{WaitKind::NextFrame, 0, {}, 0}}; }
// Scaled seconds: a time scale of 0 holds the routine.
inline detail::WaitAwaiter WaitForSeconds(double s) { return {{WaitKind::Seconds, s, {}, 0}}; }
inline detail::WaitAwaiter WaitForSecondsRealtime(double s) { return {{WaitKind::RealSeconds, s, {}, 0}}; }
inline detail::WaitAwaiter WaitForFixedUpdate() { return {{WaitKind::FixedStep, 0, {}, 0}}; }
inline detail::WaitAwaiter WaitForEndOfFrame() { return {{WaitKind::EndOfFrame, 0, {}, 0}}; }
// Checked every frame after Update, starting with the next frame.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> p) { return {{WaitKind::Until, 0, std::move(p), 0}}; }
inline detail::WaitAwaiter WaitWhile(std::function<bool()> p) { return {{WaitKind::While, 0, std::move(p), 0}}; }
// Waits until another routine has finished or been stopped.
inline detail::WaitAwaiter WaitForRoutine(RoutineHandle h) { return {{WaitKind::Routine, 0, {}, h.id}}; }

}  // namespace engine

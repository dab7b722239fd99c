/*
 * Turns instants into fixed-width UTC text and back, and holds the process-wide pointer to the
 * clock that Current answers with. Parse reads its text from left to right through ReadInt and
 * Expect, which share one position and move it only on success. ScopedWallClock saves and restores
 * the pointer, so nested scopes must end in the reverse order of their start.
 */
#include "engine/core/WallClock.h"

#include <charconv>
#include <cstdio>

namespace engine {

namespace {
const WallClock* g_clock = nullptr;

bool ReadInt(std::string_view text, size_t& at, size_t digits, int& out) {
  if (at + digits > text.size()) return false;
  for (size_t i = at; i < at + digits; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  std::from_chars(text.data() + at, text.data() + at + digits, out);
  at += digits;
  return true;
}

bool Expect(std::string_view text, size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}
}  // namespace

const WallClock& WallClock::Current() {
  static const SystemWallClock system;
  return g_clock ? *g_clock : system;
}

void WallClock::Set(const WallClock* clock) { g_clock = clock; }

std::string WallClock::Format(TimePoint t) {
  using namespace std::chrono;
  const auto ns = duration_cast<nanoseconds>(t.time_since_epoch());
  // Rounds down rather than toward zero, so the remainder is never negative: one nanosecond before
  // 1970 gives 1969-12-31 and 23:59:59.999999999.
  auto day = floor<days>(ns);
  const year_month_day ymd{sys_days{day}};
  auto rest = ns - day;
  const auto h = duration_cast<hours>(rest);
  rest -= h;
  const auto m = duration_cast<minutes>(rest);
  rest -= m;
  const auto s = duration_cast<seconds>(rest);
  rest -= s;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d.%09lld", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(h.count()),
                static_cast<int>(m.count()), static_cast<int>(s.count()), static_cast<long long>(rest.count()));
  return buf;
}

std::optional<WallClock::TimePoint> WallClock::Parse(std::string_view text) {
  using namespace std::chrono;
  size_t at = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!ReadInt(text, at, 4, y) || !Expect(text, at, '-') || !ReadInt(text, at, 2, mo) || !Expect(text, at, '-') ||
      !ReadInt(text, at, 2, d) || !Expect(text, at, ' ') || !ReadInt(text, at, 2, h) || !Expect(text, at, ':') ||
      !ReadInt(text, at, 2, mi) || !Expect(text, at, ':') || !ReadInt(text, at, 2, s))
    return std::nullopt;
  long long frac = 0;
  if (at < text.size()) {
    if (!Expect(text, at, '.')) return std::nullopt;
    const size_t digits = text.size() - at;
    // Nine digits are at most 999999999, which still fits the int that ReadInt fills.
    if (digits == 0 || digits > 9) return std::nullopt;
    int part = 0;
    if (!ReadInt(text, at, digits, part)) return std::nullopt;
    frac = part;
    // Pads the fraction to nanoseconds: ".5" reads as 5 and eight multiplications make it
    // 500000000.
    for (size_t i = digits; i < 9; ++i) frac *= 10;
  }
  const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // The digits alone would let 02-30 or 24:00:00 through; ok() tests the date as a whole.
  if (!ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  const auto since =
      sys_days{ymd}.time_since_epoch() + hours{h} + minutes{mi} + std::chrono::seconds{s} + nanoseconds{frac};
  return TimePoint{duration_cast<system_clock::duration>(since)};
}

ScopedWallClock::ScopedWallClock(const WallClock& clock) : previous_(g_clock) { g_clock = &clock; }
ScopedWallClock::~ScopedWallClock() { g_clock = previous_; }

}  // namespace engine

/*
 * Checks that an instant survives the trip through text to the nanosecond, that text of another
 * shape or with an impossible date gives no value, and that a fake clock answers for the current
 * one only while its scope lasts.
 */
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

#include <chrono>

using engine::WallClock;
using namespace std::chrono;

TEST(WallClockTest, TextReadsBackToTheSameInstant) {
  const WallClock::TimePoint cases[] = {
      WallClock::TimePoint{},
      sys_days{year{2026} / 12 / 30} + hours{18} + minutes{9} + seconds{11} + nanoseconds{123456789},
      sys_days{year{2024} / 2 / 29} + hours{23} + minutes{59} + seconds{59} + nanoseconds{999999999},
      duration_cast<system_clock::duration>(system_clock::now().time_since_epoch()) + WallClock::TimePoint{},
  };
  for (const auto& t : cases) {
    const std::string text = WallClock::Format(t);
    SCOPED_TRACE(text);
    auto back = WallClock::Parse(text);
    // Stops the test here, since reading an empty optional below would be undefined.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, t);
  }
  // The round trip alone would pass for any layout that Parse understands; this pins the exact
  // text.
  EXPECT_EQ(WallClock::Format(cases[1]), "2026-12-30 18:09:11.123456789");
  // Shorter fractions and none at all read as written.
  EXPECT_EQ(WallClock::Parse("2026-12-30 18:09:11.5"),
            sys_days{year{2026} / 12 / 30} + hours{18} + minutes{9} + seconds{11} + milliseconds{500});
  EXPECT_EQ(WallClock::Parse("2026-12-30 18:09:11"),
            sys_days{year{2026} / 12 / 30} + hours{18} + minutes{9} + seconds{11});
}

TEST(WallClockTest, AnythingElseIsRefused) {
  // Some of these have the right shape but name no real time, such as February 30 or hour 24. Ten
  // fraction digits are one more than nanoseconds can hold.
  for (const char* text :
       {"", "garbage", "2026-12-30", "2026-13-01 00:00:00", "2026-02-30 00:00:00", "2026-12-30 24:00:00",
        "2026-12-30 18:09:11.", "2026-12-30 18:09:11.1234567890", "2026-12-30T18:09:11", "2026-12-30 18:09:11 ",
        "12/30/2026 6:09:11 PM", "-026-12-30 18:09:11"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(WallClock::Parse(text).has_value());
  }
}

TEST(WallClockTest, AFakeClockStandsInUntilItsScopeEnds) {
  const auto before = WallClock::Current().UtcNow();
  engine::FakeWallClock fake(WallClock::TimePoint{} + hours{5});
  {
    engine::ScopedWallClock scope(fake);
    EXPECT_EQ(WallClock::Current().UtcNow(), WallClock::TimePoint{} + hours{5});
    // Advancing the fake after the scope began must show through Current, so the scope cannot work
    // from a copy.
    fake.Advance(minutes{30});
    EXPECT_EQ(WallClock::Current().UtcNow(), WallClock::TimePoint{} + hours{5} + minutes{30});
  }
  // The fake stands at 05:30 on the first day of 1970, so it would fail this if it were still in
  // place.
  EXPECT_GE(WallClock::Current().UtcNow(), before);
}

/*
 * Checks what happens to callbacks registered on a token when its source is cancelled: their
 * order, removal, late registration and exceptions. Callbacks write to locals captured by
 * reference, and the assertions read those right after Cancel, so they rely on Cancel running
 * callbacks before it returns.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tasks/CancellationSource.h"
#include "engine/tasks/CancellationToken.h"

namespace {

using engine::CancellationSource;
using engine::CancellationToken;

TEST(Cancellation, CallbacksRunOnceInOrderAndLateOnesRunAtOnce) {
  CancellationSource source;
  CancellationToken token = source.Token();
  std::vector<int> calls;
  token.Register([&] { calls.push_back(1); });
  auto removed = token.Register([&] { calls.push_back(99); });
  token.Register([&] { calls.push_back(2); });
  token.Unregister(removed);
  EXPECT_FALSE(token.IsCancellationRequested());

  source.Cancel();
  // Must add nothing: calls stays {1, 2} instead of becoming {1, 2, 1, 2}.
  source.Cancel();
  EXPECT_TRUE(token.IsCancellationRequested());
  EXPECT_TRUE(CancellationSource(source).Token().IsCancellationRequested());  // copies share the request
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));

  token.Register([&] { calls.push_back(3); });
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST(Cancellation, DefaultTokenNeverCancelsAndThrowingCallbacksAreLogged) {
  CancellationToken none = CancellationToken::None();
  EXPECT_FALSE(none.CanBeCancelled());
  EXPECT_EQ(none.Register([] {}), 0u);

  CancellationSource source;
  bool later = false;
  source.Token().Register([] { throw std::runtime_error("callback broke"); });
  // Registered after the throwing callback, so it turns later true only if Cancel carries on past
  // the exception.
  source.Token().Register([&] { later = true; });
  engine::LogCapture log;
  source.Cancel();
  EXPECT_TRUE(later);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "callback broke"));
}

}  // namespace

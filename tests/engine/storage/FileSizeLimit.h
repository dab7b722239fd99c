#pragma once
// Runs a check in a child process whose writes fail past a file-size limit, with the kernel's default
// action for the signal raised then (ending the process). Binds even where permissions do not (root).
// The storage and audio tests share it.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <functional>

#include "engine/core/Log.h"

namespace storage_test {

// `check` returns whether everything it expected held; the child's exit code carries that back.
inline void ExpectSurvivesFileSizeLimit(rlim_t bytes, const std::function<bool()>& check) {
  EXPECT_EXIT(
      {
        // The child's stderr is a file too: the console line would meet the limit itself.
        engine::Log::SetConsoleEnabled(false);
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit lim{};
        getrlimit(RLIMIT_FSIZE, &lim);
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
        std::_Exit(check() ? 0 : 3);
      },
      testing::ExitedWithCode(0), "")
      << "a signal means the writer was killed; exit 3 means a check failed";
}

}  // namespace storage_test

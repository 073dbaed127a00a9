/*
 * Calls runMain in-process with made-up command lines and checks the exit code against the
 * captured output: 255 when a needed coprocessor is missing, 0 for help and version, 2 for a
 * command line it refuses.
 */
#include <gtest/gtest.h>

#include "app/run.h"

namespace lunaplan {
namespace {

// args is a copy, so argv can point into writable strings that live until runMain returns. The
// closing null is left out of the count, as for a real main.
int run(std::vector<std::string> args, const AppOptions& options) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return runMain(static_cast<int>(args.size()), argv.data(), options);
}

TEST(App, TheCoprocessorBuildNeedsACoprocessor) {
  AppOptions options;
  options.name = "lunaplan87";
  options.needsCoprocessor = true;
  options.hasCoprocessor = [] { return false; };
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int code = run({"lunaplan87"}, options);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Numeric co-processor required\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(code, 255);
  // The check comes before anything else, the arguments included.
  testing::internal::CaptureStdout();
  EXPECT_EQ(run({"lunaplan87", "--help"}, options), 255);
  testing::internal::GetCapturedStdout();
}

TEST(App, Arguments) {
  AppOptions options;
  testing::internal::CaptureStdout();
  EXPECT_EQ(run({"lunaplan", "--help"}, options), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Usage: lunaplan"), std::string::npos);
  testing::internal::CaptureStdout();
  EXPECT_EQ(run({"lunaplan", "--version"}, options), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            std::string("lunaplan ") + LUNAPLAN_VERSION + "\n");
  // A stray file name, an extra word after --help and an unknown option: each must be refused the
  // same way.
  for (std::vector<std::string> bad : {std::vector<std::string>{"lunaplan", "SCHED.LPD"},
                                       {"lunaplan", "--help", "x"},
                                       {"lunaplan", "-x"}}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(bad, options), 2);
    std::string err = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the start of the text.
    EXPECT_EQ(err.rfind("Usage: lunaplan", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

TEST(App, ThisMachineHasACoprocessor) {
  EXPECT_TRUE(hasCoprocessor());
}

}  // namespace
}  // namespace lunaplan

// Signals while files are written: terminating ones held back until the write is done, and a
// file-size limit reported as a write fault instead of ending the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/datadir.h"
#include "files/signalhold.h"
#include "support/tempdir.h"

namespace lunaplan {
namespace {

using test::TempDir;

volatile sig_atomic_t gCaught = 0;
extern "C" void countSignal(int) {
  gCaught = gCaught + 1;
}

TEST(SignalHold, TerminatingSignalsWaitForTheOutermostHold) {
  struct sigaction action {
  }, old[4];
  action.sa_handler = countSignal;
  sigemptyset(&action.sa_mask);
  const int sigs[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
  for (int i = 0; i < 4; ++i) sigaction(sigs[i], &action, &old[i]);
  for (int sig : sigs) {
    gCaught = 0;
    SignalHold outer;
    outer.hold();
    {
      SignalHold inner;
      inner.hold();
      EXPECT_TRUE(SignalHold::active());
      ::raise(sig);
      EXPECT_EQ(gCaught, 0) << sig;
    }
    EXPECT_EQ(gCaught, 0) << "the outer hold still stands";
    outer.release();
    EXPECT_EQ(gCaught, 1) << "acted on as the hold ends";
    EXPECT_FALSE(SignalHold::active());
  }
  for (int i = 0; i < 4; ++i) sigaction(sigs[i], &old[i], nullptr);
}

// Under ulimit -f a write past the limit fails with EFBIG: the append is cut back, a rewrite
// leaves no temporary file, both are reported as I/O error 101. Run in a child, which the
// limit (and before the mend, SIGXFSZ) concerns alone.
TEST(SignalHold, AFileSizeLimitIsAnOrdinaryWriteFault) {
  TempDir t;
  const std::string book = "A,B,1,1,0100,,,,,\r\n";
  t.write("SCHED.LPD", book);
  pid_t child = ::fork();
  if (child == 0) {
    ignoreFileSizeSignal();
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = 30;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    DataDir dir(t.path());
    int reports = 0;
    try {
      dir.append("SCHED.LPD", {"C,D,2,2,0200,,,,,"});
    } catch (const IoError& e) {
      if (e.report() == "I/O error 101 writing SCHED.LPD: File too large") ++reports;
    }
    try {
      dir.rewrite("SCHED.LPD", {std::string(40, 'x')});
    } catch (const IoError& e) {
      if (e.report() == "I/O error 101 writing SCHED.LPD: File too large") ++reports;
    }
    _exit(reports == 2 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "both failures reported as I/O error 101";
  EXPECT_EQ(t.read("SCHED.LPD"), book);
  EXPECT_EQ(t.names(), std::vector<std::string>{"SCHED.LPD"});
}

}  // namespace
}  // namespace lunaplan

// Runs a built executable as a user runs it, for the tests of whole processes: in a given
// directory, standard input /dev/null, standard output and error caught in files kept outside
// that directory.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/tempdir.h"

namespace lunaplan::test {

struct Result {
  int code = -1;
  std::string out, err;
};

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs the executable in dir with the arguments; stdout and stderr are caught in files kept
// outside dir, stdin is /dev/null; environment holds variables set for it (an empty value
// unsets one).
inline Result run(const std::string& exe, const std::filesystem::path& dir,
                  const std::vector<std::string>& args, const char* now = "2026-12-20T03:00",
                  const char* stdoutPath = nullptr, long fileSizeLimit = -1,
                  const std::vector<std::pair<std::string, std::string>>& environment = {}) {
  static test::TempDir capture;
  std::string outPath = stdoutPath ? stdoutPath : (capture.path() / "out").string();
  std::string errPath = (capture.path() / "err").string();
  pid_t pid = fork();
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || chdir(dir.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (fileSizeLimit >= 0) {
      struct rlimit limit {};
      limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(fileSizeLimit);
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    if (now)
      setenv("LUNAPLAN_NOW", now, 1);
    else
      unsetenv("LUNAPLAN_NOW");
    for (const auto& [name, value] : environment) {
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Result r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (!stdoutPath) r.out = slurp(outPath);
  r.err = slurp(errPath);
  return r;
}

}  // namespace lunaplan::test

// A temporary directory for one test, removed afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lunaplan::test {

// Makes a fresh directory under /tmp on construction and deletes it with all its contents on
// destruction; file names given to it are taken relative to that directory.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/lunaplan-test-XXXXXX";
    // mkdtemp writes the unique name over the six X's, so the template must be a writable array.
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() {
    // With an error_code a failed removal does not throw, which would end the program from a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // Two copies would share one directory, and the first destroyed would remove it under the other.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  void write(const std::string& name, const std::string& contents) const {
    // Replaces a file already there.
    std::ofstream(path_ / name, std::ios::binary) << contents;
  }
  // Lines each ended by CR LF.
  void writeLines(const std::string& name, const std::vector<std::string>& lines) const {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    write(name, text);
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    // Entries come in no specified order, subdirectories included but not entered.
    for (const auto& e : std::filesystem::directory_iterator(path_)) {
      out.push_back(e.path().filename().string());
    }
    return out;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace lunaplan::test

// Symbolic links in the data directory: the book, the index and the station file may be links
// a user made; the files the program only writes are never written through one, received files
// are never read through one, and a name that became a link after it was read is not written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <map>

#include "files/copy.h"
#include "files/datadir.h"
#include "files/dirsearch.h"
#include "support/tempdir.h"

namespace lunaplan {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(Links, TheFilesOnlyWrittenNeverLeadOutOfTheDirectory) {
  for (const char* name : {"CHRON.LPD", "EME.BAK", "W1AW.LPD"}) {
    SCOPED_TRACE(name);
    TempDir t;
    fs::create_directory(t.path() / "home");
    t.write("home/.profile", "PATH=/bin\n");
    fs::create_symlink("home/.profile", t.path() / name);
    t.write("EME.PCH", "h1\r\nh2\r\nh3\r\n\x1a");
    DataDir dir(t.path());
    if (std::string(name) == "EME.BAK") {
      ASSERT_EQ(copyFile(dir, "EME.PCH", name), iocode::kOk);
    } else {
      dir.rewrite(name, {"new"});
    }
    EXPECT_EQ(t.read("home/.profile"), "PATH=/bin\n") << "written through the link";
    EXPECT_FALSE(fs::is_symlink(t.path() / name)) << "the link is replaced by a file of its own";
    EXPECT_NE(t.read(name), "PATH=/bin\n");
  }
}

TEST(Links, AReceivedFileThatIsALinkIsNeitherListedNorRead) {
  TempDir t;
  t.write("secret", "root:x:0:0\n");
  fs::create_symlink("secret", t.path() / "QXSHAD.LPD");
  t.write("QX1AAA.LPD", "QX1AAA,W1AW,1,1,0100,,,,,\r\n");
  DataDir dir(t.path());
  EXPECT_EQ(searchFiles(dir, ".LPD"), std::vector<std::string>{"QX1AAA.LPD"});
  TextReader in;
  EXPECT_EQ(dir.openRead("QXSHAD.LPD", in), iocode::kAccessDenied);
  EXPECT_EQ(dir.lastError(), "Symbolic link, not read");
}

TEST(Links, TheBookMayBeALinkMadeBeforeItIsRead) {
  TempDir t;
  fs::create_directory(t.path() / "drive");
  t.write("drive/book.lpd", "A,B,,,,,,,,\r\n");
  fs::create_symlink("drive/book.lpd", t.path() / "SCHED.LPD");
  DataDir dir(t.path());
  TextReader in;
  ASSERT_EQ(dir.openRead("SCHED.LPD", in), iocode::kOk);
  EXPECT_EQ(in.readLine(), "A,B,,,,,,,,");
  dir.append("SCHED.LPD", {"C,D,,,,,,,,"});
  dir.rewrite("SCHED.LPD", {"E,F,,,,,,,,"});
  EXPECT_TRUE(fs::is_symlink(t.path() / "SCHED.LPD"));
  EXPECT_EQ(t.read("drive/book.lpd"), "E,F,,,,,,,,\r\n");
}

// Another program (a second LUNAPLAN, an editor) changed a watched file since this one read or
// wrote it: nothing is written over it, and the change is reported as FileChanged.
TEST(Links, AFileChangedOrMadeALinkSinceItWasReadIsNotWritten) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> change;
  };
  const Case cases[] = {
      {"appended to",
       [](const TempDir& t) { t.write("SCHED.LPD", "A,B,,,,,,,,\r\nX,Y,,,,,,,,\r\n"); }},
      {"replaced by a rename",
       [](const TempDir& t) {
         t.write("other", "Z,Z,,,,,,,,\r\n");
         fs::rename(t.path() / "other", t.path() / "SCHED.LPD");
       }},
      {"made a link",
       [](const TempDir& t) {
         t.write("victim", "keep\n");
         fs::remove(t.path() / "SCHED.LPD");
         fs::create_symlink("victim", t.path() / "SCHED.LPD");
       }},
      {"removed", [](const TempDir& t) { fs::remove(t.path() / "SCHED.LPD"); }},
  };
  for (const Case& c : cases) {
    for (bool append : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (append ? ", append" : ", rewrite"));
      TempDir t;
      t.write("SCHED.LPD", "A,B,,,,,,,,\r\n");
      DataDir dir(t.path());
      {
        TextReader in;
        ASSERT_EQ(dir.openRead("SCHED.LPD", in), iocode::kOk);
        while (!in.eof()) in.readLine();
      }
      c.change(t);
      auto files = [&] {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(t.path())) {
          out[e.path().filename().string()] = e.is_symlink()
                                                  ? "-> " + fs::read_symlink(e.path()).string()
                                                  : t.read(e.path().filename());
        }
        return out;
      };
      const auto before = files();
      try {
        if (append) {
          dir.append("SCHED.LPD", {"N,N,,,,,,,,"});
        } else {
          dir.rewrite("SCHED.LPD", {"N,N,,,,,,,,"});
        }
        ADD_FAILURE() << "written over the other program's file";
      } catch (const FileChanged& e) {
        EXPECT_EQ(e.file, "SCHED.LPD");
      }
      EXPECT_EQ(files(), before) << "nothing the other program put there is lost";
    }
  }
  // What the program wrote itself it may write again; a file read again is the known one.
  TempDir t;
  t.write("INDEX.LPD", "W1AW\r\n");
  DataDir dir(t.path());
  TextReader in;
  ASSERT_EQ(dir.openRead("INDEX.LPD", in), iocode::kOk);
  dir.rewrite("INDEX.LPD", {"W1AW", "K1AA"});
  dir.append("INDEX.LPD", {"K2AA"});
  dir.rewrite("INDEX.LPD", {"W1AW"});
  t.write("INDEX.LPD", "G4ABC\r\n");
  EXPECT_THROW(dir.rewrite("INDEX.LPD", {"W1AW"}), FileChanged);
  ASSERT_EQ(dir.openRead("INDEX.LPD", in), iocode::kOk);
  dir.rewrite("INDEX.LPD", {"G4ABC", "W1AW"});
  EXPECT_EQ(t.read("INDEX.LPD"), "G4ABC\r\nW1AW\r\n");
}

}  // namespace
}  // namespace lunaplan

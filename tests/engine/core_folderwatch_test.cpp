/*
 * Checks that a folder watch reports changes inside its folder and ignores reads and writes
 * elsewhere. Each test works in a temporary tree with a watched "levels" folder and room beside it
 * for files that must not count. When a watch cannot vouch for the folder, because the path is
 * unsuitable or the process was forked, it must answer "changed" so that the caller reads again.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/folderwatch.h"

namespace fs = std::filesystem;

namespace {

class FolderWatchTest : public ::testing::Test {
 protected:
  // The process id keeps test processes that run at the same time out of each other's folders.
  fs::path root = fs::temp_directory_path() / ("ricochet_watch_" + std::to_string(::getpid()));
  fs::path dir = root / "levels";
  void SetUp() override {
    fs::remove_all(root);
    fs::create_directories(dir);
    Write(dir / "001.json", "{\"shots\": 2}");
  }
  void TearDown() override { fs::remove_all(root); }
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::trunc) << text; }
};

// One way of altering the tree; root is passed as well so that files can move across the edge of
// the watched folder.
struct Change {
  const char* name;
  std::function<void(const fs::path& root, const fs::path& dir)> make;
};

TEST_F(FolderWatchTest, EveryKindOfChangeIsSeenAndNothingElse) {
  const Change changes[] = {
      {"rewritten, same size", [](auto&, auto& d) { Write(d / "001.json", "{\"shots\": 3}"); }},
      {"appended", [](auto&, auto& d) { std::ofstream(d / "001.json", std::ios::app) << " "; }},
      {"created", [](auto&, auto& d) { Write(d / "002.json", "{}"); }},
      {"deleted", [](auto&, auto& d) { fs::remove(d / "001.json"); }},
      {"renamed inside", [](auto&, auto& d) { fs::rename(d / "001.json", d / "003.json"); }},
      {"moved in", [](auto& r, auto& d) { Write(r / "x.json", "{}"), fs::rename(r / "x.json", d / "004.json"); }},
      {"moved out", [](auto& r, auto& d) { fs::rename(d / "001.json", r / "gone.json"); }},
      {"touched", [](auto&, auto& d) { fs::last_write_time(d / "001.json", fs::file_time_type::clock::now()); }},
      {"folder removed", [](auto&, auto& d) { fs::remove_all(d); }},
      {"folder moved", [](auto& r, auto& d) { fs::rename(d, r / "elsewhere"); }},
  };
  for (const Change& c : changes) {
    // The previous case has altered or removed the folder, so it is rebuilt before the next watch
    // starts; a watch made earlier would see the rebuilding itself.
    SetUp();
    eng::FolderWatch watch(dir.string());
    ASSERT_TRUE(watch.watching()) << c.name;
    EXPECT_FALSE(watch.Changed()) << c.name;
    // Reading, and writing outside the folder, are not changes.
    std::ifstream(dir / "001.json").get();
    Write(root / "beside.json", "{}");
    EXPECT_FALSE(watch.Changed()) << c.name;
    c.make(root, dir);
    EXPECT_TRUE(watch.Changed()) << c.name;
    EXPECT_TRUE(watch.Changed()) << c.name << ": a watch that has seen a change stays changed";
  }
}

TEST_F(FolderWatchTest, AFolderThatCannotBeWatchedAlwaysCountsAsChanged) {
  // One path does not exist, the other is a file rather than a folder.
  for (const fs::path& p : {root / "missing", dir / "001.json"}) {
    eng::FolderWatch watch(p.string());
    EXPECT_FALSE(watch.watching()) << p;
    EXPECT_TRUE(watch.Changed()) << p;
  }
}

TEST_F(FolderWatchTest, AForkedChildDoesNotTrustItsParentsWatch) {
  eng::FolderWatch watch(dir.string());
  ASSERT_FALSE(watch.Changed());
  pid_t child = fork();
  // _exit ends the child at once, without TearDown, which would delete the folder the parent still
  // watches. The answer travels in the exit status, 0 for changed.
  if (child == 0) _exit(watch.Changed() ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child must read afresh";
  EXPECT_FALSE(watch.Changed()) << "the parent's watch is untouched";
}

}  // namespace

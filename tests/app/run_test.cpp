// The game as a process: headless runs, the no-display message, settings.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/prefs/folderlock.h"

namespace fs = std::filesystem;

namespace {

std::string Binary() {
  const char* dir = std::getenv("RICOCHET_BUILD_DIR");
  return (fs::path(dir ? dir : ".") / "ricochet").string();
}

struct Result {
  int code;
  std::string output;  // stdout and stderr
};

Result RunGame(const std::string& args, const std::string& env = "") {
  std::string cmd = env + " " + Binary() + " " + args + " 2>&1";
  Result r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct TempDir {
  fs::path path;
  TempDir() {
    std::string t = (fs::temp_directory_path() / "ricochet-app-XXXXXX").string();
    path = mkdtemp(t.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

TEST(AppRun, HeadlessRunWritesScreenshotSettingsAndLog) {
  TempDir t;
  std::string dirs = " --data-dir " + (t.path / "data").string() + " --config " + (t.path / "config").string();
  auto r = RunGame("--headless --frames 3 --size 320x180 --screenshot " + (t.path / "shot.png").string() + dirs);
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_GT(fs::file_size(t.path / "shot.png"), 1000u);
  EXPECT_NE(Slurp(t.path / "config" / "settings.json").find("\"window.width\": 1280"), std::string::npos);
  EXPECT_NE(Slurp(t.path / "data" / "ricochet.log").find("(headless)"), std::string::npos);
  EXPECT_TRUE(fs::exists(t.path / "data" / "prefs.db"));

  // A broken settings file: reported, replaced by the defaults, the broken copy kept.
  std::ofstream(t.path / "config" / "settings.json") << "{ \"window.width\": 12";
  r = RunGame("--headless --frames 1" + dirs);
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(Slurp(t.path / "config" / "settings.json").find("\"window.width\": 1280"), std::string::npos);
  int kept = 0;
  for (auto& e : fs::directory_iterator(t.path / "config"))
    if (e.path().filename() != "settings.json" && Slurp(e.path()) == "{ \"window.width\": 12") ++kept;
  EXPECT_EQ(kept, 1) << r.output;
}

// A full disk is a failed screenshot: exit 1 and a line saying so, never
// "written" over an empty file.
TEST(AppRun, ScreenshotThatCannotBeWrittenExitsOne) {
  TempDir t;
  auto r = RunGame("--headless --frames 1 --size 64x64 --screenshot /dev/full --data-dir " + (t.path / "data").string() +
                   " --config " + (t.path / "config").string());
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("Screenshot could not be written to /dev/full: No space left on device"), std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("Screenshot written"), std::string::npos) << r.output;
}

TEST(AppRun, WithoutADisplayItSaysHowToRunHeadless) {
  TempDir t;
  auto r = RunGame("--data-dir " + t.path.string() + " --config " + t.path.string(),
                   "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST(AppRun, BadFlagsAndInformationFlags) {
  auto r = RunGame("--frames");
  EXPECT_EQ(r.code, 64);
  EXPECT_NE(r.output.find("--frames needs a value"), std::string::npos) << r.output;
  r = RunGame("--version");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.output.rfind("ricochet ", 0), 0u) << r.output;
  r = RunGame("--help");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.output.find("--screenshot FILE"), std::string::npos);
  r = RunGame("--headless --frames 1 --scene 7", "RICOCHET_DATA_DIR=/tmp/ricochet-app-none RICOCHET_CONFIG_DIR=/tmp/ricochet-app-none");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("no scene 7"), std::string::npos) << r.output;
  std::error_code ec;
  fs::remove_all("/tmp/ricochet-app-none", ec);

  // A level without a file is refused before anything starts, naming what
  // the mode has; a number past the range of int is not wrapped round to a
  // real level.
  struct Refused {
    const char* args;
    const char* says;
  } refused[] = {
      {"--mode Classic --level 49", "there is no Classic level 49: Classic has levels 1–"},
      {"--mode Classic --level 4294967297", "there is no Classic level 2147483647: Classic has levels 1–"},
      {"--mode FriendlyFire --level 10", "there is no FriendlyFire level 10"},
      {"--mode Nade --level 33", "there is no Nade level 33"},
  };
  TempDir t;
  for (const Refused& c : refused) {
    r = RunGame(std::string("--headless --frames 1 ") + c.args + " --data-dir " + t.path.string() + " --config " + t.path.string());
    EXPECT_EQ(r.code, 64) << c.args << ": " << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

// The console carries warnings and errors; every line, information too, is
// in the log file, and on the console with --verbose.
TEST(AppRun, ConsoleShowsWarningsUnlessVerbose) {
  TempDir t;
  std::string dirs = " --data-dir " + (t.path / "data").string() + " --config " + (t.path / "config").string();
  // A level start logs information lines ("maxNumberOfShoot...").
  auto quiet = RunGame("--headless --frames 30 --mode Classic --level 1" + dirs);
  ASSERT_EQ(quiet.code, 0) << quiet.output;
  EXPECT_EQ(quiet.output.find("[info]"), std::string::npos) << quiet.output;
  std::string log = Slurp(t.path / "data" / "ricochet.log");
  EXPECT_NE(log.find("[info] ricochet "), std::string::npos);
  EXPECT_NE(log.find("[info] maxNumberOfShoot"), std::string::npos) << "the log file keeps every line";

  auto verbose = RunGame("--headless --frames 30 --mode Classic --level 1 --verbose" + dirs);
  ASSERT_EQ(verbose.code, 0) << verbose.output;
  EXPECT_NE(verbose.output.find("[info] maxNumberOfShoot"), std::string::npos) << verbose.output;
}

// A second copy of the game on a data folder that a running copy holds
// leaves at once and writes nothing there; a tool run, on its own store in
// memory, is not held back.
TEST(AppRun, SecondCopyOnTheSameDataFolderIsRefused) {
  TempDir t;
  fs::path data = t.path / "data";
  std::string dirs = " --data-dir " + data.string() + " --config " + (t.path / "config").string();
  auto first = RunGame("--headless --frames 1" + dirs);
  ASSERT_EQ(first.code, 0) << first.output;
  auto storeBefore = fs::last_write_time(data / "prefs.db");
  auto logBefore = Slurp(data / "ricochet.log");

  // This test process plays the first copy: it holds the folder's lock.
  std::string error;
  auto held = eng::FolderLock::Acquire(data.string(), error);
  ASSERT_TRUE(held) << error;
  auto second = RunGame("--headless --frames 1" + dirs);
  EXPECT_EQ(second.code, 1);
  EXPECT_NE(second.output.find("the game is already running with the data folder " + data.string()), std::string::npos)
      << second.output;
  EXPECT_EQ(fs::last_write_time(data / "prefs.db"), storeBefore);
  EXPECT_EQ(Slurp(data / "ricochet.log"), logBefore);

  auto tool = RunGame("--headless --verify-levels Hostage --config " + (t.path / "config").string(),
                      "RICOCHET_DATA_DIR=" + data.string());
  EXPECT_EQ(tool.code, 0) << tool.output;

  held.reset();  // the first copy quits
  auto again = RunGame("--headless --frames 1" + dirs);
  EXPECT_EQ(again.code, 0) << again.output;
}

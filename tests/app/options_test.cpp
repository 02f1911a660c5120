// The command line of the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

using app::ParseOptions;

// Mixes both ways of giving a value, "--frames 12" and "--seconds=2.5", in one command line.
TEST(AppOptions, ParsesTheTableOfFlags) {
  auto r = ParseOptions({"--headless", "--frames", "12", "--seconds=2.5", "--screenshot", "out/shot.png", "--data-dir",
                         "/tmp/d", "--config=/tmp/c", "--game-data", "/tmp/g", "--lang", "en", "--scene", "1", "--size",
                         "640x360"});
  // ASSERT ends the test on a parse error, so the fields below are read only after a good parse.
  ASSERT_EQ(r.error, "");
  const app::Options& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 12);
  EXPECT_DOUBLE_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.screenshot, "out/shot.png");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.configDir, "/tmp/c");
  EXPECT_EQ(o.gameDataDir, "/tmp/g");
  EXPECT_EQ(o.lang, "en");
  EXPECT_EQ(o.scene, 1);
  // The single argument "640x360" has to fill both width and height.
  EXPECT_EQ(o.width, 640);
  EXPECT_EQ(o.height, 360);
  EXPECT_FALSE(o.help);
  EXPECT_TRUE(ParseOptions({"-h"}).options.help);
  EXPECT_TRUE(ParseOptions({"--version"}).options.version);
}

TEST(AppOptions, RejectsBadCommandLinesWithAReason) {
  struct Case {
    std::vector<std::string> args;
    // A fragment to be found anywhere in the error, so the rest of the wording is free to change.
    const char* mentions;
  };
  // Covers unknown flags, missing or empty values, malformed or out-of-range ones, and a value
  // given to a flag that takes none. "12x" must fail as a whole and not pass as 12; "10x10" has
  // the right form but is refused like "big".
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--frames"}, "needs a value"},
      {{"--frames", "-3"}, "whole number"},
      {{"--frames", "12x"}, "whole number"},
      {{"--seconds", "soon"}, "seconds"},
      {{"--lang", "fr"}, "cn or en"},
      {{"--size", "big"}, "1280x720"},
      {{"--size", "10x10"}, "1280x720"},
      {{"--headless=yes"}, "takes no value"},
      {{"--scene", "99999"}, "whole number"},
      {{"--screenshot", ""}, "expects a value"},
      {{"--jobs", "0"}, "whole number"},
      {{"--solve"}, "needs a value"},
  };
  for (const Case& c : cases) {
    auto r = ParseOptions(c.args);
    // npos means the fragment is absent; the flag and the full error are printed to show which
    // case failed.
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.args[0] << ": " << r.error;
  }
}

TEST(AppOptions, ToolsAddFlagsToTheSameTable) {
  // The flag has to be added before ParseOptions and HelpText are called, since both are expected
  // to know it.
  app::AddFlag({"--replay", "FILE", "replay a recorded session", nullptr, true});
  auto r = ParseOptions({"--headless", "--replay", "run.json"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.Has("--replay"));
  EXPECT_EQ(r.options.Get("--replay"), "run.json");
  std::string help = app::HelpText("ricochet");
  EXPECT_NE(help.find("--replay FILE"), std::string::npos);
  EXPECT_NE(help.find("Headless tools"), std::string::npos);
  EXPECT_NE(help.find("--headless"), std::string::npos);
}

// A flag of many values takes the arguments up to the next flag.
TEST(AppOptions, SolveTakesEveryFileUpToTheNextFlag) {
  // The file list ends at --json: the two paths come back as one value joined by a newline, and
  // --jobs still gets its 3.
  auto r = ParseOptions({"--headless", "--solve", "a/classic/001.json", "b/classic/002.json", "--json", "--jobs", "3"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.Get("--solve"), "a/classic/001.json\nb/classic/002.json");
  EXPECT_TRUE(r.options.Has("--json"));
  EXPECT_EQ(r.options.jobs, 3);
}

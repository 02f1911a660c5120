/*
 * Runs the settings store and the per-user folder lookup against real files in a temporary folder.
 * The store is static, so a test plays a restart by saving, dropping the memory state with
 * ResetForTesting and opening the same folder again. What Settings reports is compared with the
 * JSON found on disk and with the captured log, whose line counts show that trouble is reported
 * once. The folder tests touch nothing but environment variables.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/prefs/settings.h"
#include "engine/prefs/userdirs.h"
#include "tests/engine/prefs_testing.h"

namespace {

using eng::Settings;
using nlohmann::json;
using prefs_testing::ReadFile;
using prefs_testing::TempDir;

constexpr const char* kDefaults = R"({"language": "en", "volume": 0.8, "music": true, "ads": "simulate"})";

// TearDown runs before the members are destroyed, so Settings has let go of its state by the time
// the TempDir removes the folder.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override { Settings::ResetForTesting(); }
  void TearDown() override { Settings::ResetForTesting(); }
  std::string file() const { return dir / "settings.json"; }
  TempDir dir;
  eng::LogCapture log;
};

TEST_F(SettingsFile, AbsentFileIsCreatedFromTheDefaults) {
  ASSERT_TRUE(Settings::Open(dir.path(), kDefaults));
  EXPECT_EQ(Settings::path(), file());
  // Both sides are parsed before the comparison, so spacing and key order in the written file do
  // not matter.
  EXPECT_EQ(json::parse(ReadFile(file())), json::parse(kDefaults));
  EXPECT_EQ(Settings::GetString("language"), "en");
  EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.texts());
}

TEST_F(SettingsFile, ValuesRoundTripThroughTheFile) {
  ASSERT_TRUE(Settings::Open(dir.path(), kDefaults));
  Settings::SetString("language", "zh");
  Settings::SetString("name", "小明 \"quoted\"");
  Settings::SetInt("window.width", 1280);
  Settings::SetBool("music", false);
  Settings::SetFloat("volume", 0.25f);
  Settings::DeleteKey("ads");
  ASSERT_TRUE(Settings::Save());
  // Dropping the memory state forces the reads below to come from the file; without it they could
  // be answered by the values just set.
  Settings::ResetForTesting();

  ASSERT_TRUE(Settings::Open(dir.path(), kDefaults));
  EXPECT_EQ(Settings::GetString("language"), "zh");
  EXPECT_EQ(Settings::GetString("name"), "小明 \"quoted\"");
  EXPECT_EQ(Settings::GetInt("window.width"), 1280);
  EXPECT_FALSE(Settings::GetBool("music", true));
  EXPECT_EQ(Settings::GetFloat("volume"), 0.25f);
  EXPECT_EQ(Settings::GetString("ads"), "simulate");  // deleted from the file: the default shows again
  // The file stays something a person can read and edit, and no temporary file is left.
  EXPECT_NE(ReadFile(file()).find("\n  \"language\": \"zh\""), std::string::npos);
  // The search looks at file names alone, so a temp folder whose own path contains "tmp" does not
  // count.
  EXPECT_EQ(prefs_testing::FilesWith(dir.path(), "tmp").size(), 0u);
}

TEST_F(SettingsFile, GettersFallBackFromFileToDefaultsToTheCallersDefault) {
  // "language" is left out so that its lookup has to reach the defaults. 1e12 is beyond an int
  // (about 2.1e9) and 1e300 is beyond a float (about 3.4e38).
  prefs_testing::WriteFile(file(), R"({"volume": "loud", "count": 3.0, "big": 1e12, "music": 1, "fps": 60, "gain": 1e300})");
  ASSERT_TRUE(Settings::Open(dir.path(), kDefaults));
  struct Case {
    const char* what;
    bool ok;
  };
  // The getters run while this array is built, so their warnings are logged before the loop
  // starts. A value of the wrong type goes straight to the caller's default: "volume" is text in
  // the file and 0.8 in kDefaults, yet the answer is 0.5. In the same way "music" gives false
  // although kDefaults says true.
  const Case cases[] = {
      {"file value", Settings::GetInt("fps") == 60},
      {"whole number written as 3.0", Settings::GetInt("count") == 3},
      {"number too big for an int", Settings::GetInt("big", -1) == -1},
      {"text where a number belongs", Settings::GetFloat("volume", 0.5f) == 0.5f},
      {"1 is not a boolean", Settings::GetBool("music", false) == false},
      {"missing from file, in defaults", Settings::GetString("language") == "en"},
      {"missing everywhere", Settings::GetString("nowhere", "caller") == "caller"},
      {"an int read as float", Settings::GetFloat("fps") == 60.0f},
      {"number too big for a float", Settings::GetFloat("gain", 0.5f) == 0.5f},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.ok) << c.what;
  Settings::GetFloat("volume");  // asking again does not repeat the warning
  EXPECT_EQ(log.Count("\"volume\""), 1);
  EXPECT_EQ(log.Count("\"big\""), 1);
}

TEST_F(SettingsFile, BrokenFileIsMovedAsideAndReplacedByTheDefaults) {
  // The last case passes its length, 10, because a string built from the bare literal would stop
  // at the zero byte and keep two bytes.
  const std::string cases[] = {
      R"({"language": "zh", )",  // cut off mid-write by an older version or an editor
      "[1, 2, 3]",               // JSON, but not an object
      "",
      std::string("\xff\xfe\x00garbage", 10),
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    TempDir d;
    const std::string path = d / "settings.json";
    prefs_testing::WriteFile(path, bytes);
    eng::LogCapture caught;
    Settings::ResetForTesting();
    EXPECT_TRUE(Settings::Open(d.path(), kDefaults));
    EXPECT_EQ(Settings::GetString("language"), "en");

    // Exactly one moved file must exist, holding the bytes as they were; the ASSERT on the count
    // also guards the aside[0] reads below.
    auto aside = prefs_testing::FilesWith(d.path(), "settings.json.broken-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), bytes);
    EXPECT_EQ(json::parse(ReadFile(path)), json::parse(kDefaults));
    ASSERT_EQ(caught.lines().size(), 1u);
    EXPECT_EQ(caught.lines()[0].type, eng::LogType::Error);
    EXPECT_NE(caught.lines()[0].text.find(path + " is broken"), std::string::npos) << caught.lines()[0].text;
    EXPECT_NE(caught.lines()[0].text.find("moved to " + aside[0]), std::string::npos) << caught.lines()[0].text;
  }
}

// The error says where the file breaks, never what it holds: a file cut off
// inside an account key must not copy the key into the log (looked for by
// its letters: the moved file's name carries the time, whose digits can
// spell the key's number). A file nested too deep is refused before
// anything walks it, and saving afterwards works.
TEST_F(SettingsFile, BrokenFileIsReportedByLineAndColumnWithoutItsText) {
  struct Case {
    std::string bytes, where;
  };
  const Case cases[] = {
      {"{\n  \"lang\": \"en\",\n  \"ads.timeKey\": \"sk-4242-SECRET", "not valid JSON at line 3, column 33"},
      {"{\"ads.timeKey\": \"sk-4242-SECRET\" \"x\"}", "not valid JSON at line 1, column 36"},
      {"{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}", "nested deeper than 64 levels at line 1, column 70"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    TempDir d;
    prefs_testing::WriteFile(d / "settings.json", c.bytes);
    eng::LogCapture caught;
    Settings::ResetForTesting();
    EXPECT_TRUE(Settings::Open(d.path(), kDefaults));
    Settings::SetString("language", "zh");
    EXPECT_TRUE(Settings::Save());
    // One line in total means that the later Save added no complaint of its own.
    ASSERT_EQ(caught.lines().size(), 1u);
    const std::string& line = caught.lines()[0].text;
    EXPECT_NE(line.find(d / "settings.json"), std::string::npos) << line;
    EXPECT_NE(line.find(c.where), std::string::npos) << line;
    EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
  }
}

TEST_F(SettingsFile, TextThatIsNotUtf8IsSavedRepairedInsteadOfFailing) {
  ASSERT_TRUE(Settings::Open(dir.path()));
  // The byte c3 opens a two-byte UTF-8 sequence, but a space follows it. nlohmann::json by default
  // throws when it writes such text and also refuses to parse it, so the parse below passes only
  // if the text was repaired.
  Settings::SetString("name", "bad \xc3 byte");
  EXPECT_TRUE(Settings::Save());
  EXPECT_NO_THROW(json::parse(ReadFile(file())));
}

TEST_F(SettingsFile, OpensItselfInTheConfigFolderOnFirstUse) {
  // The variable must be set before the first Settings call, because that call picks the folder.
  // SetUp has cleared any earlier one.
  prefs_testing::ScopedEnv env("RICOCHET_CONFIG_DIR", (dir / "cfg").c_str());
  Settings::SetBool("fullscreen", true);
  EXPECT_TRUE(Settings::Save());
  EXPECT_EQ(json::parse(ReadFile(dir / "cfg/settings.json")).value("fullscreen", false), true);
}

TEST(UserDirs, FoldersFollowOverridesThenXdgThenHome) {
  using prefs_testing::ScopedEnv;
  struct Case {
    const char* name;
    const char* override_;
    const char* xdg;
    const char* expected;
  };
  const Case cases[] = {
      {"override wins", "/o/data", "/x", "/o/data"},
      {"xdg folder", nullptr, "/x", "/x/ricochet"},
      {"relative xdg is ignored", nullptr, "rel", "/home/u/<sub>/ricochet"},
      {"empty values are ignored", "", "", "/home/u/<sub>/ricochet"},
  };
  ScopedEnv home("HOME", "/home/u");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv d("RICOCHET_DATA_DIR", c.override_), x("XDG_DATA_HOME", c.xdg);
    ScopedEnv cd("RICOCHET_CONFIG_DIR", c.override_), cx("XDG_CONFIG_HOME", c.xdg);
    // Fills in the part that differs between the two folders: "/home/u/<sub>/ricochet" becomes
    // "/home/u/.local/share/ricochet" for data and "/home/u/.config/ricochet" for config.
    // Overrides have no marker and pass through unchanged.
    auto expect = [&](const char* sub) {
      std::string e = c.expected;
      auto at = e.find("<sub>");
      if (at != std::string::npos) e.replace(at, 5, sub);
      return e;
    };
    EXPECT_EQ(eng::UserDirs::Data(), expect(".local/share"));
    EXPECT_EQ(eng::UserDirs::Config(), expect(".config"));
  }
}

}  // namespace

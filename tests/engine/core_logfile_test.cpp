#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/core/debug.h"
#include "engine/testing/harness.h"
#include "tests/engine/prefs_testing.h"

namespace {

using prefs_testing::ReadFile;

class LogFileTest : public ::testing::Test {
 protected:
  prefs_testing::TempDir dir;
  std::string file = dir / "ricochet.log";
  void TearDown() override { eng::Debug::CloseLogFile(); }
};

// A process that dies without a word (killed, or a crash) must leave every
// line of the frames it finished and every warning in the file.
TEST_F(LogFileTest, FinishedFramesAndWarningsSurviveAnAbruptEnd) {
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    eng::testing::Harness h;
    eng::Debug::OpenLogFile(dir.path());
    eng::Debug::Log("line of a finished frame");
    h.Step();
    eng::Debug::LogWarning("warning in the frame that never ends");
    eng::Debug::LogError("error in the frame that never ends");
    ::_exit(0);  // no flush, no destructors: as a kill would
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  std::string log = ReadFile(file);
  EXPECT_NE(log.find("[info] line of a finished frame\n"), std::string::npos) << log;
  EXPECT_NE(log.find("[warning] warning in the frame that never ends\n"), std::string::npos) << log;
  EXPECT_NE(log.find("[error] error in the frame that never ends\n"), std::string::npos) << log;
}

TEST_F(LogFileTest, RotatesPastTheLimitCountingWhatTheFileAlreadyHeld) {
  std::ofstream(file) << std::string(90, 'x') << '\n';  // left by the last run
  eng::Debug::OpenLogFile(dir.path(), 100);
  eng::Debug::LogWarning("tips it over");  // 91 + 22 bytes: over the limit once written
  eng::Debug::LogWarning("first of the new file");
  eng::Debug::CloseLogFile();
  EXPECT_NE(ReadFile(dir / "ricochet.log.1").find("tips it over"), std::string::npos);
  EXPECT_EQ(ReadFile(file), "[warning] first of the new file\n");
}

}  // namespace

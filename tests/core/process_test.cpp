/*
 * Checks the process manager, the timed and count-down processes it runs, and the component that
 * feeds it frame time. The manager tests launch scripted processes that write their calls into one
 * journal, run passes by hand and compare the lines, so they pin call order as well as outcome.
 * The count-down tests bring in two sources of time: the seconds handed to UpdateProcesses, and a
 * manual wall clock that matters when a pause ends. Subscriptions made before a launch also see
 * what the launch itself reports; those made after it do not.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/process/countdownprocess.h"
#include "core/process/processmanager.h"
#include "core/process/processrythmer.h"
#include "core/process/timedprocess.h"
#include "core/utils/datetime.h"
#include "engine/core/application.h"
#include "engine/core/gameobject.h"
#include "engine/testing/harness.h"

namespace {

using namespace Tavoro::Core::Runtime::Process;
using Tavoro::Core::Runtime::Utils::DateTime;
using Tavoro::Core::Runtime::Utils::ManualClock;

// Writes every call into a shared journal; behaviour on update is scripted.
class Probe : public Process {
 public:
  // Keeps a reference to the journal, so the vector must outlive the probe.
  Probe(std::string name, std::vector<std::string>& journal) : name(std::move(name)), journal(journal) {}
  void Update(float) override {
    journal.push_back(name + ".Update");
    // The script runs after the journal line, so whatever it triggers, such as a launch, is logged
    // behind this update.
    if (onUpdate) onUpdate(*this);
  }
  void Pause(bool p) override { journal.push_back(name + (p ? ".Pause" : ".Resume")); }
  void OnBegin() override { journal.push_back(name + ".OnBegin"); }
  void OnTerminate() override { journal.push_back(name + ".OnTerminate"); }
  // Lets a script end the probe from within its own update; the tests expect the OnTerminate line
  // to follow in the same pass.
  void Finish() { SetState(ProcessState::TERMINATED); }

  std::string name;
  std::vector<std::string>& journal;
  std::function<void(Probe&)> onUpdate;
};

// Members are destroyed in reverse order of declaration, so the manager, which may still list
// probes, goes before the journal they write to. The log capture is built first and covers the
// manager's whole life.
class ProcessManagerTest : public ::testing::Test {
 protected:
  std::shared_ptr<Probe> Make(const std::string& name) { return std::make_shared<Probe>(name, journal); }
  // Runs one pass and returns what that pass wrote. Clearing first drops the lines of earlier
  // launches, which is why their OnBegin is missing from the expected lists.
  std::vector<std::string> Pass() {
    journal.clear();
    manager.UpdateProcesses(0.1f);
    return journal;
  }
  using Lines = std::vector<std::string>;
  eng::LogCapture log;
  std::vector<std::string> journal;
  ProcessManager manager;
};

TEST_F(ProcessManagerTest, ProcessLaunchedDuringPassIsUpdatedInThatPassAfterTheOthers) {
  auto a = Make("A"), b = Make("B"), late = Make("Late");
  a->onUpdate = [&](Probe&) {
    // The state check makes the launch happen once. On the second pass Late is no longer CREATED,
    // and launching it again would list it twice.
    if (late->State() == ProcessState::CREATED) manager.LaunchProcess(late);
  };
  manager.LaunchProcess(a);
  manager.LaunchProcess(b);
  // OnBegin comes straight from LaunchProcess, in the middle of A's update, while Late's first
  // update waits for its place at the end of the list. The list therefore grows while the pass is
  // walking it.
  EXPECT_EQ(Pass(), (Lines{"A.Update", "Late.OnBegin", "B.Update", "Late.Update"}));
  EXPECT_EQ(Pass(), (Lines{"A.Update", "B.Update", "Late.Update"}));
}

TEST_F(ProcessManagerTest, FollowerBeginsAtEndOfPassAndRunsFromTheNext) {
  auto a = Make("A"), f = Make("F"), other = Make("Other");
  a->Attach(f);
  a->onUpdate = [](Probe& p) { p.Finish(); };
  a->SubscribeTerminate([&] { journal.push_back("A.callback"); });
  manager.LaunchProcess(a);
  manager.LaunchProcess(other);
  // A's ending is handled right after its own update, before Other gets its turn, and the
  // subscriber hears of it after OnTerminate. F begins when the updates are over, so it has none
  // in this pass.
  EXPECT_EQ(Pass(), (Lines{"A.Update", "A.OnTerminate", "A.callback", "Other.Update", "F.OnBegin"}));
  EXPECT_EQ(Pass(), (Lines{"Other.Update", "F.Update"}));
  EXPECT_EQ(manager.Processes().size(), 2u);
}

TEST_F(ProcessManagerTest, CancelledProcessIsDroppedWithoutTerminationOrFollowers) {
  auto a = Make("A"), f = Make("F");
  a->Attach(f);
  a->SubscribeTerminate([&] { journal.push_back("A.callback"); });
  // Cancel is the last thing this update does, so the manager finds the probe cancelled when the
  // update returns.
  a->onUpdate = [](Probe& p) { p.Cancel(); };
  manager.LaunchProcess(a);
  EXPECT_EQ(Pass(), (Lines{"A.Update"}));
  EXPECT_TRUE(manager.Processes().empty());
  EXPECT_EQ(Pass(), Lines{});
  EXPECT_EQ(log.Count("count down Cancel"), 1);
}

TEST_F(ProcessManagerTest, RestartFromTerminateCallbackKeepsProcessAndStillLaunchesFollowers) {
  auto a = Make("A"), f = Make("F");
  a->Attach(f);
  int rounds = 0;
  // rounds is 0 in the first pass and 1 in the second, so A finishes in both; from 2 on its update
  // would leave it running.
  a->onUpdate = [&](Probe& p) {
    if (rounds < 2) p.Finish();
  };
  // Start runs inside the termination step and puts A back to STARTED, so removal has to depend on
  // the state after the callbacks. The lambda captures a by reference; a copy of the shared
  // pointer would make A own itself through its own subscriber.
  a->SubscribeTerminate([&] {
    ++rounds;
    a->Start();
  });
  manager.LaunchProcess(a);
  EXPECT_EQ(Pass(), (Lines{"A.Update", "A.OnTerminate", "A.OnBegin", "F.OnBegin"}));
  EXPECT_EQ(a->State(), ProcessState::STARTED);
  // Attached is not cleared: the second ending hands over to F again.
  EXPECT_EQ(Pass(), (Lines{"A.Update", "A.OnTerminate", "A.OnBegin", "F.Update", "F.OnBegin"}));
  // A plus two entries for F, one from each ending of A.
  EXPECT_EQ(manager.Processes().size(), 3u);
}

TEST_F(ProcessManagerTest, SameProcessLaunchedTwiceRunsTwicePerPassAndLeavesOncePerRemoval) {
  auto a = Make("A");
  manager.LaunchProcess(a);
  manager.LaunchProcess(a);
  // One object stands twice in the list, so it gets two updates, and double the frame time, in a
  // pass.
  EXPECT_EQ(Pass(), (Lines{"A.Update", "A.Update"}));
  // Cancelling from outside does not stop the coming updates, because the state is examined after
  // an update and not before it.
  a->Cancel();
  // Both occurrences are examined (each is cancelled), each removal drops one.
  EXPECT_EQ(Pass(), (Lines{"A.Update", "A.Update"}));
  EXPECT_TRUE(manager.Processes().empty());
}

TEST_F(ProcessManagerTest, PauseSkipsProcessesThatAreEndedButStillListed) {
  auto running = Make("Run"), ended = Make("End"), cancelled = Make("Can");
  for (auto& p : {running, ended, cancelled}) manager.LaunchProcess(p);
  // Ending or cancelling outside a pass changes the state but leaves the entry listed, since
  // entries are removed during UpdateProcesses. PauseProcesses therefore has to look at the state
  // itself.
  ended->Terminate();
  cancelled->Cancel();
  // Drops what launching and ending wrote, so the comparison covers the pause calls alone.
  journal.clear();
  manager.PauseProcesses(true);
  manager.PauseProcesses(false);
  EXPECT_EQ(journal, (Lines{"Run.Pause", "Run.Resume"}));
}

TEST_F(ProcessManagerTest, ExternalCancelIsOverriddenByAnUpdateThatFinishesAgain) {
  // A finished timed process cancelled from outside still gets its update,
  // which terminates it again, so the termination step runs.
  auto timed = std::make_shared<TimedProcess>(0.05f);
  int terminated = 0;
  timed->SubscribeTerminate([&] { ++terminated; });
  manager.LaunchProcess(timed);
  timed->Cancel();
  // 0.1 s is already past the 0.05 s duration, so this single update is enough to end it.
  manager.UpdateProcesses(0.1f);
  EXPECT_EQ(terminated, 1);
  EXPECT_TRUE(manager.Processes().empty());
}

TEST_F(ProcessManagerTest, NullProcessIsRefusedWithAnErrorLine) {
  manager.LaunchProcess(nullptr);
  EXPECT_TRUE(manager.Processes().empty());
  EXPECT_EQ(log.lines().size(), 1u);
}

// ---- timed process ------------------------------------------------------------

class RecordingTimed : public TimedProcess {
 public:
  using TimedProcess::TimedProcess;
  // Stores the values as they are at the moment of the call; reading them after the run would show
  // just the final ones.
  void TimeUpdated() override { seen.push_back({t, TimePortion()}); }
  std::vector<std::pair<float, float>> seen;
};

TEST(TimedProcessTest, ReportsEachStepThenEndsWithExactlyTheFullPortion) {
  ProcessManager m;
  auto p = std::make_shared<RecordingTimed>(0.5f);
  m.LaunchProcess(p);
  m.UpdateProcesses(0.2f);
  m.UpdateProcesses(0.2f);
  EXPECT_EQ(p->seen.size(), 2u);
  EXPECT_EQ(p->State(), ProcessState::STARTED);
  m.UpdateProcesses(0.2f);  // t = 0.6: terminates, last call sees t = duration
  ASSERT_EQ(p->seen.size(), 3u);
  EXPECT_FLOAT_EQ(p->seen[0].first, 0.2f);
  EXPECT_FLOAT_EQ(p->seen[1].first, 0.4f);
  // Compared exactly, because t is set to the duration once it is passed: 0.6 becomes 0.5, and the
  // portion 0.5 / 0.5 = 1. The earlier steps are float sums and get a tolerance.
  EXPECT_EQ(p->seen[2].first, 0.5f);
  EXPECT_EQ(p->seen[2].second, 1.0f);
  EXPECT_TRUE(m.Processes().empty());
}

// ---- count-downs ----------------------------------------------------------------

struct CountCase {
  const char* name;
  int start, end;
  std::vector<float> frames;
  std::vector<int> reported;  // TimeUpdateCallback values, begin included
  bool terminated;
  // Can differ from the last reported value: with start 2 and end 2 the step reports 1, then
  // ending leaves the count at its end, 2.
  int finalCurrent;
};

class CountDownTableTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountDownTableTest, CountsOneStepPerSecondOfFrameTime) {
  const CountCase& c = GetParam();
  ProcessManager m;
  auto p = std::make_shared<CountDownProcess>(c.start, c.end);
  std::vector<int> reported;
  // Must be subscribed before the launch, because beginning the process reports the start value,
  // the first entry of every expected list.
  p->TimeUpdateCallback.Subscribe([&](int v) { reported.push_back(v); });
  bool ended = false;
  p->SubscribeTerminate([&] { ended = true; });
  m.LaunchProcess(p);
  for (float dt : c.frames) m.UpdateProcesses(dt);
  EXPECT_EQ(reported, c.reported);
  EXPECT_EQ(ended, c.terminated);
  EXPECT_EQ(p->Current(), c.finalCurrent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CountDownTableTest,
    ::testing::Values(CountCase{"ThreeToZero", 3, 0, {1, 1, 1}, {3, 2, 1, 0}, true, 0},
                      CountCase{"StopsShortOfEnd", 3, 0, {1, 1}, {3, 2, 1}, false, 1},
                      CountCase{"StartNotAboveEnd", 2, 2, {1}, {2, 1}, true, 2},
                      CountCase{"LongFrameTakesOneStep", 3, 0, {2.5f}, {3, 2}, false, 2},
                      CountCase{"ShortFramesAddUp", 3, 0, {0.5f, 0.25f, 0.25f}, {3, 2}, false, 2},
                      CountCase{"ExcessIsDropped", 3, 0, {1.75f, 0.5f}, {3, 2}, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct ResumeCase {
  const char* name;
  double secondsPaused;
  // Count right after the resume, from a start of 10: 10 - 4 = 6 after four seconds, held at 0
  // after fifteen, and unchanged when the clock stood still or moved back.
  int shown;
  bool terminated;
};

class CountDownResumeTest : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(CountDownResumeTest, ResumeMakesUpForWallClockTimeWithoutCallback) {
  const ResumeCase& c = GetParam();
  // Has to be in place before the pause, so that pause and resume both take their time from it.
  ManualClock clock(DateTime(2024, 5, 1, 12, 0, 0));
  ProcessManager m;
  auto p = std::make_shared<CountDownProcess>(10, 0);
  m.LaunchProcess(p);
  int callbacks = 0;
  // Subscribed after the launch, so the report made at begin is not counted.
  p->TimeUpdateCallback.Subscribe([&](int) { ++callbacks; });
  m.PauseProcesses(true);
  clock.AdvanceSeconds(c.secondsPaused);
  m.PauseProcesses(false);
  EXPECT_EQ(p->Current(), c.shown);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(p->State() == ProcessState::TERMINATED, c.terminated);
  // A count that ends on resume is TERMINATED while still listed. It takes one more pass to remove
  // it, and that pass must leave the count at 0.
  if (c.terminated) {
    m.UpdateProcesses(0.1f);
    EXPECT_TRUE(m.Processes().empty());
    EXPECT_EQ(p->Current(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CountDownResumeTest,
                         ::testing::Values(ResumeCase{"FourSeconds", 4, 6, false},
                                           ResumeCase{"ExactlyToTheEnd", 10, 0, true},
                                           ResumeCase{"PastTheEnd", 15, 0, true},
                                           ResumeCase{"NoTimePassed", 0, 10, false},
                                           ResumeCase{"ClockWentBack", -30, 10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CountDownProcessTest, ResumeWithoutRecordedPauseChangesNothingAndPauseIsUsedOnce) {
  ManualClock clock(DateTime(2024, 5, 1, 12, 0, 0));
  CountDownProcess p(10, 0);
  p.Start();
  clock.AdvanceSeconds(100);
  // No pause is on record yet, so the 100 s are not taken off; counting them would have pushed 10
  // to its end.
  p.Pause(false);
  EXPECT_EQ(p.Current(), 10);
  p.Pause(true);
  clock.AdvanceSeconds(3);
  p.Pause(false);
  EXPECT_EQ(p.Current(), 7);
  // A second resume must not take the same pause off again.
  clock.AdvanceSeconds(3);
  p.Pause(false);
  EXPECT_EQ(p.Current(), 7);
}

TEST(CountDownProcessTest, PausedCountStillRunsOnFrameTime) {
  ManualClock clock(DateTime(2024, 5, 1, 12, 0, 0));
  ProcessManager m;
  auto p = std::make_shared<CountDownProcess>(10, 0);
  m.LaunchProcess(p);
  m.PauseProcesses(true);
  // One second of frame time while paused takes 10 to 9. The manual clock does not move with it,
  // so the 2 s advanced next are a separate deduction on resume: 9 - 2 = 7.
  m.UpdateProcesses(1);
  clock.AdvanceSeconds(2);
  m.PauseProcesses(false);
  EXPECT_EQ(p->Current(), 7);
}

struct PlatformCase {
  const char* name;
  eng::RuntimePlatform platform;
  bool paused;
  // Count after two frames of 1 s from 5: 5 - 2 = 3 when it runs, 5 when frozen.
  int after;
};

class CountDownPauseTest : public ::testing::TestWithParam<PlatformCase> {
 protected:
  // The platform is a static setting and would carry over into later tests. TearDown runs even
  // when an assertion in the body fails.
  void TearDown() override { eng::Application::ResetPlatform(); }
};

TEST_P(CountDownPauseTest, PauseFreezesOnlyOnIPhone) {
  const PlatformCase& c = GetParam();
  eng::Application::SetPlatform(c.platform);
  ProcessManager m;
  auto p = std::make_shared<CountDownProcessPause>(5, 0);
  m.LaunchProcess(p);
  // The IPhoneRunning row sends a resume that no pause came before, and this must not alter the
  // count.
  m.PauseProcesses(c.paused);
  m.UpdateProcesses(1);
  m.UpdateProcesses(1);
  EXPECT_EQ(p->Current(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, CountDownPauseTest,
                         ::testing::Values(PlatformCase{"IPhonePaused", eng::RuntimePlatform::IPhonePlayer, true, 5},
                                           PlatformCase{"IPhoneRunning", eng::RuntimePlatform::IPhonePlayer, false, 3},
                                           PlatformCase{"AndroidPaused", eng::RuntimePlatform::Android, true, 3},
                                           PlatformCase{"DesktopPaused", eng::RuntimePlatform::LinuxPlayer, true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- driver component -------------------------------------------------------------

TEST(ProcessRythmerTest, DrivesItsManagerWithFrameTimeUnlessTurnedOff) {
  // Frames last 0.25 s, so two steps give the timed process 0.5 s; its 10 s duration keeps it from
  // ending within the test.
  eng::testing::Harness h(0.25f);
  auto* go = eng::GameObject::Create("Rythm");
  auto* rythm = go->AddComponent<ProcessRythmer>();
  auto timed = std::make_shared<TimedProcess>(10);
  rythm->ProcessManager().LaunchProcess(timed);
  h.Step(2);
  EXPECT_FLOAT_EQ(timed->T(), 0.5f);
  // With this off two more frames go by and the time stays at 0.5 s instead of reaching 1 s.
  rythm->useFrameTime = false;
  h.Step(2);
  EXPECT_FLOAT_EQ(timed->T(), 0.5f);
}

}  // namespace

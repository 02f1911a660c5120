#include <gtest/gtest.h>

#include "tests/engine/prefs_kill.h"
#include "tests/engine/prefs_testing.h"

namespace {

struct KillCase {
  const char* name;
  prefs_kill::Moment moment;
  int rounds;
  unsigned seed;
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name << ", " << c.rounds << " kills"; }

class PrefsKill : public ::testing::TestWithParam<KillCase> {};

// The child saves numbered batches and acknowledges each after Save returns;
// after every SIGKILL the store must open cleanly, hold every acknowledged
// batch, and hold each batch either whole or not at all.
TEST_P(PrefsKill, EveryAcknowledgedSaveSurvivesAndNoSaveIsHalfDone) {
  const KillCase& kc = GetParam();
  std::string writer = prefs_kill::FindWriter();
  ASSERT_FALSE(writer.empty()) << "prefs_writer was not built next to the tests";
  prefs_testing::TempDir tmp;
  eng::PlayerPrefs::ResetForTesting();

  prefs_kill::Options o;
  o.workDir = tmp.path();
  o.writer = writer;
  o.rounds = kc.rounds;
  o.moment = kc.moment;
  o.seed = kc.seed;
  prefs_kill::Report r = prefs_kill::Run(o);

  for (const auto& f : r.failures) ADD_FAILURE() << f;
  EXPECT_EQ(r.kills, kc.rounds);
  // Without acknowledged batches the check would prove nothing.
  EXPECT_GT(r.ackedBatches, kc.rounds / 4);
  std::printf("[ kills    ] %d kills, %d acknowledged batches, %d saves on disk but unacknowledged, %.2f s\n",
              r.kills, r.ackedBatches, r.unackedCommitted, r.seconds);
}

INSTANTIATE_TEST_SUITE_P(Moments, PrefsKill,
                         ::testing::Values(KillCase{"AnyMoment", prefs_kill::Moment::Any, 100, 11},
                                           KillCase{"InsideNextSave", prefs_kill::Moment::AfterSave, 100, 23}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

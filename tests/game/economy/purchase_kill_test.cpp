// A purchase survives the game dying at any moment: the store holds either
// the money and not the skin, or the skin and the money spent, and every
// purchase whose press returned is there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>

#include "engine/prefs/playerprefs.h"
#include "tests/engine/prefs_kill.h"

namespace {

std::string Buyer() {
  namespace fs = std::filesystem;
  if (const char* b = std::getenv("RICOCHET_BUILD_DIR"))
    if (fs::exists(fs::path(b) / "shop_buyer")) return (fs::path(b) / "shop_buyer").string();
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return !ec && fs::exists(self.parent_path() / "shop_buyer") ? (self.parent_path() / "shop_buyer").string() : "";
}

TEST(PurchaseKill, MoneySpentAlwaysComesWithItsSkin) {
  const std::string buyer = Buyer();
  ASSERT_FALSE(buyer.empty()) << "shop_buyer not built";
  const int skins = 40, cost = 10, start = 1000;
  char tmpl[] = "/tmp/ricochet-buy-XXXXXX";
  const std::filesystem::path work = mkdtemp(tmpl);
  std::mt19937 rng(7);
  int acked = 0;
  for (int round = 0; round < 25; ++round) {
    const std::string dir = (work / std::to_string(round)).string();
    eng::PlayerPrefs::ResetForTesting();
    ASSERT_TRUE(eng::PlayerPrefs::Open(dir));
    eng::PlayerPrefs::SetInt("CurrentMoney", start);
    eng::PlayerPrefs::Save();
    eng::PlayerPrefs::Close();

    prefs_kill::detail::Child child;
    std::string error;
    ASSERT_TRUE(prefs_kill::detail::Spawn(buyer, {dir, std::to_string(skins), std::to_string(cost)},
                                          (work / "buyer.err").string(), &child, &error))
        << error;
    // Inside the run of purchases, counted from the first one so a slow
    // start under load still leaves purchases to interrupt.
    child.WaitUntil(std::chrono::steady_clock::now() + std::chrono::seconds(10), 1);
    const auto wait = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng));
    child.WaitUntil(std::chrono::steady_clock::now() + wait);
    kill(child.pid, SIGKILL);
    int status = 0;
    waitpid(child.pid, &status, 0);
    child.Drain();
    close(child.out);
    acked += static_cast<int>(child.acks.size());

    eng::PlayerPrefs::ResetForTesting();
    ASSERT_TRUE(eng::PlayerPrefs::Open(dir));
    std::set<int> owned;
    for (int i = 1; i <= skins; ++i)
      if (eng::PlayerPrefs::GetInt("Skin_" + std::to_string(i)) == 1) owned.insert(i);
    for (int a : child.acks) EXPECT_TRUE(owned.count(a)) << "round " << round << ": skin " << a << " was bought";
    EXPECT_EQ(eng::PlayerPrefs::GetInt("CurrentMoney"), start - cost * static_cast<int>(owned.size())) << "round " << round;
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SelectedSkin"), owned.empty() ? 0 : *owned.rbegin()) << "round " << round;
    eng::PlayerPrefs::Close();
  }
  EXPECT_GE(acked, 25) << "every round buys before its kill";
  eng::PlayerPrefs::ResetForTesting();
  std::filesystem::remove_all(work);
}

}  // namespace

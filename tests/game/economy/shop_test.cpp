// Buying skins, the special unlocks, the equipped markers and the money shake.
#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/render/spriterenderer.h"
#include "game/economy/playerskin.h"
#include "tests/game/economy/shop_rig.h"

using eng::PlayerPrefs;
using shoprig::Shop;

namespace {

// Skin 2 also costs 0, which shows that a price of 0 does not make a skin owned: with a balance of
// 0 its cost is white, yet it still has to be bought.
TEST(Shop, FreshInstallOwnsAndWearsSkinZeroOnly) {
  Shop s({0, 100, 0, 250});
  s.h.Step();
  // The rig itself writes just CurrentMoney, so this entry must come from the shop's own code.
  EXPECT_EQ(PlayerPrefs::GetInt("Skin_0"), 1);
  EXPECT_TRUE(s.LooksOwned(0));
  EXPECT_TRUE(s.Equipped(0));
  for (int i = 1; i < 4; ++i) {
    EXPECT_FALSE(s.LooksOwned(i)) << i;
    EXPECT_FALSE(s.Equipped(i)) << i;
    EXPECT_EQ(s.tiles[i]->costText->text(), std::to_string(s.skins->skins[i].cost));
    EXPECT_EQ(s.tiles[i]->childObject->GetComponent<eng::Image>()->sprite.name(), "head" + std::to_string(i));
  }
  // Red when the balance does not cover it; a cost of 0 is always covered.
  EXPECT_EQ(s.tiles[1]->costText->color, eng::Color(1, 0, 0, 1));
  EXPECT_EQ(s.tiles[2]->costText->color, eng::Color(1, 1, 1, 1));
  EXPECT_EQ(s.shop->headRenderer->sprite.name(), "head0");
  EXPECT_EQ(s.name->text(), "Skin 0");
}

// The rig puts the cost on skin 1, beside a free skin 0. ownedBefore unlocks skin 1 ahead of the
// first step, and bought is the expected outcome of one press on its buy button.
struct BuyCase {
  const char* name;
  int balance, cost;
  bool ownedBefore;
  bool bought;
};

class Buying : public ::testing::TestWithParam<BuyCase> {};

TEST_P(Buying, BuysWithEnoughMoneyElseShakesAndChangesNothing) {
  const BuyCase& c = GetParam();
  Shop s({0, c.cost}, c.balance);
  if (c.ownedBefore) s.skins->Unlock(1);
  s.h.Step();
  // The colour depends on balance and cost alone, so a skin that is already owned but affordable
  // is white too.
  EXPECT_EQ(s.tiles[1]->costText->color, c.balance >= c.cost ? eng::Color(1, 1, 1, 1) : eng::Color(1, 0, 0, 1));
  s.tiles[1]->OnBuyButtonPressed();
  EXPECT_EQ(s.money->GetCurrentMoney(), c.bought ? c.balance - c.cost : c.balance);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentMoney"), s.money->GetCurrentMoney());
  EXPECT_EQ(s.skins->IsUnlocked(1), c.bought || c.ownedBefore);
  // Index 0 is the skin worn at the start, so a refused press must leave the selection there.
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedSkin"), c.bought ? 1 : 0);
  // Only the bought tile is equipped, in the same press.
  EXPECT_EQ(s.Equipped(1), c.bought);
  EXPECT_EQ(s.Equipped(0), !c.bought);
  EXPECT_EQ(PlayerPrefs::pendingCount(), 0) << "the purchase is durable when the press returns";
  EXPECT_EQ(s.tiles[1]->shaking(), c.bought ? 0 : 1);
  if (c.bought) {
    EXPECT_TRUE(s.LooksOwned(1));
    EXPECT_EQ(s.name->text(), "Skin 1");
    // The name text and the tile change within the press, but the preview picture is read after
    // one more frame.
    s.h.Step();
    EXPECT_EQ(s.shop->bodyRenderer->sprite.name(), "body1");
  }
}

// ExactMoney and OneShort pin the comparison at its edge: 500 against 500 buys and leaves 0, while
// 500 against 501 keeps the 500 and shakes. AlreadyOwned is refused although 900 covers 100, so
// owning a skin blocks a second payment.
INSTANTIATE_TEST_SUITE_P(Money, Buying,
                         ::testing::Values(BuyCase{"ExactMoney", 500, 500, false, true},
                                           BuyCase{"OneShort", 500, 501, false, false},
                                           BuyCase{"Free", 0, 0, false, true},
                                           BuyCase{"AlreadyOwned", 900, 100, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With 500 against a cost of 501 each press is refused, which is what starts a shake.
TEST(Shop, TheShakeJiggleOnlySidewaysAndEndsWhereItStarted) {
  Shop s({0, 501}, 500);
  s.h.Step();
  // Taken after the first frame and before any press, so it is the rest position that the later
  // offsets are measured from.
  const eng::Vector3 home = s.moneyPanel->localPosition();
  s.tiles[1]->OnBuyButtonPressed();
  s.h.Step(5);
  s.tiles[1]->OnBuyButtonPressed();  // a second shake on top ends at the same place
  // A panel that never moved would meet both limits in the loop, so at least one sideways offset
  // has to be seen.
  bool moved = false;
  for (int i = 0; i < 20; ++i) {
    s.h.Step();
    eng::Vector3 p = s.moneyPanel->localPosition();
    EXPECT_EQ(p.y, home.y);
    EXPECT_LE(std::abs(p.x - home.x), SkinShopItem::kShakeMagnitude);
    moved |= p.x != home.x;
  }
  EXPECT_TRUE(moved);
  // Leaves time for both shakes to run out. The comparison of x below is exact, so even a small
  // leftover offset from the overlapping shakes would fail.
  s.h.Advance(0.6f);
  EXPECT_EQ(s.tiles[1]->shaking(), 0);
  EXPECT_EQ(s.moneyPanel->localPosition().x, home.x);
}

TEST(Shop, SpecialUnlocksOwnWithoutSelectingAndOnlyOnce) {
  // Thirteen skins make indices 9 and 12 exist. At 1000 each with a balance of 0, none of them
  // could have been bought with money.
  std::vector<int> costs(13, 1000);
  costs[0] = 0;
  Shop s(costs);
  s.h.Step();
  struct Case {
    // A member pointer lets one loop run both unlock methods through the same checks.
    void (SkinManager::*unlock)(SkinShopItem*) const;
    int index;
  } cases[] = {{&SkinManager::UnlockSkin, 9}, {&SkinManager::UnlockSkin2, 12}};
  for (const Case& c : cases) {
    ((*s.skins).*c.unlock)(s.tiles[c.index]);
    EXPECT_TRUE(s.skins->IsUnlocked(c.index));
    EXPECT_TRUE(s.LooksOwned(c.index));
    EXPECT_FALSE(s.Equipped(c.index));
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedSkin"), 0);
    EXPECT_EQ(s.money->GetCurrentMoney(), 0);
    EXPECT_TRUE(s.h.log.Contains("Special skin unlocked "));
    // Without this the message of the first unlock would still be in the log, and the check that
    // the second call does not repeat it would fail.
    s.h.log.Clear();
    ((*s.skins).*c.unlock)(s.tiles[c.index]);
    EXPECT_TRUE(s.h.log.Contains("Skin đã được mở khóa trước đó."));
    EXPECT_FALSE(s.h.log.Contains("Special skin unlocked "));
  }
  // Owned now, so the tile's press equips it.
  s.tiles[12]->OnSkinPressed();
  EXPECT_TRUE(s.Equipped(12));
  EXPECT_FALSE(s.Equipped(0));
  // A tile whose skin is not owned does nothing when pressed.
  s.tiles[5]->OnSkinPressed();
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedSkin"), 12);
}

// The values sit below the range, just past it (four skins end at index 3) and far outside it.
TEST(Shop, ASelectedSkinOutsideTheCatalogueMeansNoneIsSelected) {
  for (int selected : {-1, 4, 99}) {
    Shop s({0, 10, 10, 10});
    // Must come after the rig is built, because its constructor resets the preferences, and before
    // the first step.
    PlayerPrefs::SetInt("SelectedSkin", selected);
    // A known starting picture makes "left alone" visible: the name must be unchanged after the
    // step.
    s.shop->headRenderer->sprite = shoprig::Piece("template head");
    eng::SpriteRenderer* head;
    PlayerSkin* dress;
    {
      eng::Staging staging;
      auto* player = eng::GameObject::Create("Player");
      head = eng::GameObject::Create("Head", player->transform())->AddComponent<eng::SpriteRenderer>(shoprig::Piece("own head"));
      dress = player->AddComponent<PlayerSkin>();
      dress->skinManager = s.skins;
      dress->headRenderer = head;
    }
    s.h.Step();
    EXPECT_EQ(s.skins->GetSelectedSkin(), nullptr) << selected;
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(s.Equipped(i)) << selected << " tile " << i;
    EXPECT_EQ(s.shop->headRenderer->sprite.name(), "template head");
    EXPECT_EQ(head->sprite.name(), "own head");
  }
}

TEST(PlayerSkin, DressesThePlayerInTheSelectedSkin) {
  // Three skins, so the selected index 2 is the last valid one.
  Shop s({0, 10, 10});
  PlayerPrefs::SetInt("SelectedSkin", 2);
  eng::SpriteRenderer *head, *body, *arm;
  {
    eng::Staging staging;
    auto* player = eng::GameObject::Create("Player");
    auto part = [&](const char* n) {
      // Each part starts with a picture named "own", so the checks below pass only if dressing
      // replaced it.
      return eng::GameObject::Create(n, player->transform())->AddComponent<eng::SpriteRenderer>(shoprig::Piece("own"));
    };
    head = part("Head"), body = part("Body"), arm = part("Arm");
    auto* dress = player->AddComponent<PlayerSkin>();
    dress->skinManager = s.skins;
    dress->headRenderer = head, dress->bodyRenderer = body, dress->armRenderer = arm;
  }
  s.h.Step();
  EXPECT_EQ(head->sprite.name(), "head2");
  EXPECT_EQ(body->sprite.name(), "body2");
  EXPECT_EQ(arm->sprite.name(), "arm2");
}

}  // namespace

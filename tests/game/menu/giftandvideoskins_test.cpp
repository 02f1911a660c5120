// The shop's two special skins through their own controls in the real menu:
// the daily gift at once, the video skin only once the host reports a
// finished rewarded video.
#include <gtest/gtest.h>

#include "content/uikit.h"
#include "engine/host/desktophost.h"
#include "engine/host/hostbridge.h"
#include "game/ads/desktopads.h"
#include "engine/host/recordinghost.h"
#include "game/economy/skinshopitem.h"
#include "tests/game/ads/ads_fixture.h"
#include "tests/game/menu/menu_rig.h"

using eng::PlayerPrefs;

namespace {

TEST(GiftAndVideoSkins, TheGiftOpensAtOnceAndTheVideoSkinAfterAFinishedVideo) {
  menurig::Menu m;
  auto host = std::make_shared<eng::RecordingHost>();
  eng::ScopedHost scoped(host);
  adstest::AdsTest::ResetAds();  // the ad gate on a Saturday morning: videos allowed
  UIManager* ui = m.Open();
  ui->TurnOnShopPanel();
  m.h.Step();
  auto tile = [&](int i) {
    return ui->shopPanel->transform()->Find("Tiles/Skin" + std::to_string(i))->gameObject()->GetComponent<SkinShopItem>();
  };

  m.Press(tile(9)->backgroundImage->transform()->Find("DailyGiftButton")->gameObject());
  EXPECT_EQ(PlayerPrefs::GetInt("Skin_9"), 1);
  EXPECT_FALSE(tile(9)->backgroundImage->activeSelf()) << "the tile shows it owned, gift button and all gone";
  EXPECT_EQ(PlayerPrefs::pendingCount(), 0);

  m.Press(tile(12)->backgroundImage->transform()->Find("WatchToUnlockButton")->gameObject());
  EXPECT_EQ(PlayerPrefs::GetInt("Skin_12"), 0) << "nothing before the video has been watched";
  ASSERT_FALSE(host->Methods().empty());
  EXPECT_EQ(host->Methods().back(), "DoubleAwardVideo");
  eng::HostBridge::Post("ADManager", "Video_CallBack");
  m.h.Step();
  EXPECT_EQ(PlayerPrefs::GetInt("Skin_12"), 1);
  EXPECT_FALSE(tile(12)->backgroundImage->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedSkin"), 0) << "a special unlock does not equip";
  adstest::AdsTest::ResetAds();
}

// The video skin's video is the money video under another offer: the
// desktop placeholder says what it unlocks.
TEST(GiftAndVideoSkins, TheVideoSkinsPlaceholderOffersTheSkin) {
  menurig::Menu m;
  adstest::AdsTest::ResetAds();
  eng::ScopedHost desktop(MakeDesktopHost());
  auto host = std::static_pointer_cast<eng::DesktopHost>(eng::HostBridge::Installed());
  UIManager* ui = m.Open();
  ui->TurnOnShopPanel();
  m.h.Step();
  auto* tile = ui->shopPanel->transform()->Find("Tiles/Skin12")->gameObject()->GetComponent<SkinShopItem>();
  m.Press(tile->backgroundImage->transform()->Find("WatchToUnlockButton")->gameObject());
  ASSERT_NE(host->placeholder(), nullptr);
  EXPECT_EQ(host->placeholder()->offer, uikit::L("Unlock skin"));
  m.h.Advance(3.2f);
  EXPECT_EQ(PlayerPrefs::GetInt("Skin_12"), 1);
  adstest::AdsTest::ResetAds();
}

}  // namespace

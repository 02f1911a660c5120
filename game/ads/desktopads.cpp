/*
 * Adapts the engine's desktop host to the game and offers a way to try rewarded videos by hand.
 * MakeDesktopHost reads the configuration and fills in translated texts; the debug key sends its
 * request through ADManager::ShowAD, so the test passes the gate and the host like any other
 * request made there.
 */
#include "game/ads/desktopads.h"

#include <string>

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/host/desktophost.h"
#include "engine/reflection/typeregistry.h"
#include "game/ads/admanager.h"
#include "game/ads/commontoast.h"
#include "game/localization/localizor.h"

namespace {
std::string Loc(const char* key) { return Localizor::GetLoc(key).value_or(key); }
}  // namespace

std::shared_ptr<eng::DesktopHost> MakeDesktopHost() {
  eng::DesktopHostConfig cfg = eng::DesktopHostConfig::FromSettings();
  // Texts are translated once, here, so they keep the language in use when the host is made.
  cfg.titleText = Loc("Advertisement");
  cfg.rewardedText = Loc("Reward in %d s");
  cfg.closeText = Loc("Close");
  // What the player is offered, never the ad's internal name.
  cfg.offerTexts = {{"DoubleAwardVideo", Loc("Double money")}, {"LoseAD", Loc("Skip level")},
                    {"AddBazookaVideo", Loc("Rockets")},       {"AddGrenadeVideo", Loc("Grenades")},
                    {"AddBulletVideo", Loc("Extra shots")}};
  eng::Debug::Log(std::string("Desktop host: ads ") + eng::AdsModeName(cfg.ads));
  auto host = std::make_shared<eng::DesktopHost>(std::move(cfg));
  // A run without a window (tests, automation) never starts a browser.
  if (eng::Application::isHeadless)
    host->openUrl = [](const std::string&) {
      // The hook still returns true, which reports success although no page opens.
      eng::Debug::Log("Desktop host: headless run, page not opened");
      return true;
    };
  return host;
}

void RequestTestRewardedVideo() {
  // The final false leaves restrictAD off. The callback waits in ADManager until the host reports
  // a finished video.
  ADManager::ShowAD(
      ADManager::ADName::DoubleAwardVideo,
      [] {
        eng::Debug::Log("Test reward paid");
        CommonToast::Toast(Loc("Rewards"));
      },
      false);
}

void RewardedVideoDebugKey::Update() {
  if (eng::Input::GetKeyDown(key)) RequestTestRewardedVideo();
}

ENG_REGISTER(Game, "", RewardedVideoDebugKey, eng::Behaviour) {
  t.Field("key", &RewardedVideoDebugKey::key);
}

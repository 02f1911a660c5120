#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/host/hostbridge.h"

namespace eng {

class GameObject;
class Text;

// What the desktop host does with advertisements.
enum class AdsMode {
  Rewarded,  // rewarded videos show a placeholder and report; interstitials are skipped
  All,       // interstitials also show a short placeholder
  Instant,   // rewarded videos report at once, nothing is shown (automation)
  Off,       // nothing is shown or reported
};
std::optional<AdsMode> ParseAdsMode(std::string_view text);
const char* AdsModeName(AdsMode mode);

struct DesktopHostConfig {
  AdsMode ads = AdsMode::Rewarded;
  std::string email;        // support mailbox name, sent without the domain; empty: entry hidden
  std::string policyUrl;    // empty: entry hidden
  std::string moreGameUrl;  // empty: entry hidden
  float rewardedSeconds = 3;
  float interstitialSeconds = 2;
  // Texts of the placeholder; the app may put translated ones here.
  std::string titleText = "Advertisement";
  std::string rewardedText = "Reward in %d s";  // %d: whole seconds left
  std::string interstitialText = "%d s";
  std::string closeText = "Close";
  // The ad names that pay a reward when watched; every other ad name is an
  // interstitial. The game's word before the call (ExpectReward) decides
  // for a name that is both: "LoseAD" is the loss, and the skip offer when a
  // reward waits.
  std::set<std::string> rewardedNames{"DoubleAwardVideo", "AddBazookaVideo", "AddGrenadeVideo", "AddBulletVideo"};
  std::set<std::string> interstitialNames{"StartAD", "WinAD", "LoseAD", "BackAD", "PopInGameAD",
                                          "ShopPanelAD", "OtherMissionAD", "AutoAD"};
  // What a rewarded video of each name gives, as the player reads it on the
  // placeholder ("Double money"), unless the game names the offer before the
  // call (ExpectOffer); names without either show no offer line.
  std::map<std::string, std::string> offerTexts;

  // Reads the keys "ads", "host.email", "host.policyUrl", "host.moreGameUrl"
  // from the app's settings; an unknown ads mode is logged and gives the default.
  static DesktopHostConfig FromSettings();
};

// The placeholder shown instead of a real advertisement: a countdown that
// reports the finished video to the object "ADManager" unless it is closed
// first. Runs on unscaled time, so a paused game still counts down.
class AdPlaceholder : public Behaviour {
  ENG_COMPONENT(AdPlaceholder)

 public:
  std::string adName;
  std::string offer;  // what the video gives, shown under the title
  float seconds = 3;
  float remaining = 3;
  bool rewarded = true;
  std::string countdownFormat = "%d s";  // %d: whole seconds left
  Ref<Text> countdownLabel;             // kept up to date when set

  void Update() override;
  // The close button: ends the placeholder without a report.
  void Close();
  // The countdown as the label shows it.
  std::string CountdownText() const;
};

// The host of the desktop game. Installed by the app:
//
//   eng::HostBridge::Install(std::make_shared<eng::DesktopHost>(eng::DesktopHostConfig::FromSettings()));
class DesktopHost : public HostActivity {
 public:
  explicit DesktopHost(DesktopHostConfig config = {});

  bool Invoke(const std::string& method, const std::vector<std::string>& args) override;
  void ExpectReward(bool waiting) override { rewardWaiting_ = waiting; }
  void ExpectOffer(const std::string& offer) override { offerWaiting_ = offer; }
  std::string Describe() const override { return "desktop"; }

  const DesktopHostConfig& config() const { return config_; }

  // Account deletion after the game's own yes/no: wipes the saved store and
  // restarts at the menu (scene 0). Replaceable for tests.
  std::function<void()> cleanPackageData;
  // Opens a web page in the user's browser; false when it could not be started.
  std::function<bool(const std::string& url)> openUrl;
  // Builds the visible part of a placeholder around its AdPlaceholder
  // (by default DefaultDecorate); null shows nothing but still counts down.
  std::function<void(GameObject* root, AdPlaceholder* ad)> decorate;

  // Further host methods (e.g. a no-op vibration) that other parts of the
  // program add without changing this class; they run when called by name.
  void AddMethod(const std::string& method, std::function<void(const std::vector<std::string>&)> fn) {
    extraMethods_[method] = std::move(fn);
  }

  // The placeholder on screen, or null.
  AdPlaceholder* placeholder() const;

  // Opens `url` with xdg-open, started through fork and execvp (no shell).
  // Only http and https URLs are accepted.
  static bool OpenWithXdgOpen(const std::string& url);
  static void DefaultCleanPackageData();
  // A dimmed screen with a labelled panel, the countdown and a close button.
  static void DefaultDecorate(GameObject* root, AdPlaceholder* ad, const DesktopHostConfig& texts);

 private:
  void ShowAd(const std::string& name, bool rewarded, const std::string& offer);
  void Answer(const std::vector<std::string>& args, const std::string& value);
  void Open(const std::string& what, const std::string& url);

  DesktopHostConfig config_;
  Ref<AdPlaceholder> placeholder_;
  std::optional<bool> rewardWaiting_;  // the game's word about the next ad
  std::string offerWaiting_;           // and what it gives, when it said so
  std::map<std::string, std::function<void(const std::vector<std::string>&)>> extraMethods_;
};

}  // namespace eng

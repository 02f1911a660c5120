/*
 * Answers the game's host calls on the desktop, by method name. Invoke sends ad names to ShowAd
 * and handles other names itself, replying to questions through HostBridge::Post; a name it does
 * not know returns false. ShowAd skips the ad, reports it at once or creates an AdPlaceholder,
 * whose Update counts down and posts the reward unless Close comes first. ExpectReward and
 * ExpectOffer describe the next Invoke, so they have to be called before it. Opening web pages and
 * wiping the save go through replaceable functions.
 */
#include "engine/host/desktophost.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/core/scene.h"
#include "engine/prefs/playerprefs.h"
#include "engine/reflection/typeregistry.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"

namespace eng {

std::optional<AdsMode> ParseAdsMode(std::string_view text) {
  if (text == "rewarded" || text == "simulate") return AdsMode::Rewarded;
  if (text == "all") return AdsMode::All;
  if (text == "instant") return AdsMode::Instant;
  if (text == "off") return AdsMode::Off;
  return std::nullopt;
}

const char* AdsModeName(AdsMode mode) {
  switch (mode) {
    case AdsMode::All: return "all";
    case AdsMode::Instant: return "instant";
    case AdsMode::Off: return "off";
    default: return "rewarded";
  }
}

// ---- the placeholder ----------------------------------------------------------------

void AdPlaceholder::Update() {
  remaining -= Time::unscaledDeltaTime;
  if (countdownLabel) countdownLabel->SetText(CountdownText());
  if (remaining > 0) return;
  remaining = 0;
  if (rewarded) HostBridge::Post("ADManager", "Video_CallBack");
  // Once only: the object goes at the end of this frame.
  rewarded = false;
  SetEnabled(false);
  Destroy(gameObject());
}

void AdPlaceholder::Close() {
  // Destroy does not remove the object at once, so a second call can still arrive while it waits;
  // that call does nothing.
  if (!gameObject() || gameObject()->pendingDestroy()) return;
  rewarded = false;
  SetEnabled(false);
  Destroy(gameObject());
}

std::string AdPlaceholder::CountdownText() const {
  std::string out = countdownFormat;
  // Rounds up, so 2.1 seconds left reads "3" and 0 appears only when the time is over.
  std::string left = std::to_string(static_cast<int>(std::ceil(std::max(0.0f, remaining))));
  // Replaced as plain text, not through printf, so a translated format may hold other percent
  // signs or no %d at all.
  if (auto at = out.find("%d"); at != std::string::npos) out.replace(at, 2, left);
  return out;
}

ENG_REGISTER(Engine, "eng", AdPlaceholder, eng::Behaviour) {
  t.Field("adName", &AdPlaceholder::adName)
      .Field("seconds", &AdPlaceholder::seconds)
      .Field("remaining", &AdPlaceholder::remaining)
      .Field("rewarded", &AdPlaceholder::rewarded)
      .Method("Close", &AdPlaceholder::Close);
}

// ---- the host -----------------------------------------------------------------------

DesktopHost::DesktopHost(DesktopHostConfig config)
    : cleanPackageData(&DesktopHost::DefaultCleanPackageData),
      openUrl(&DesktopHost::OpenWithXdgOpen),
      config_(std::move(config)) {
  // Captures a copy of the config, so the function does not depend on this host staying alive.
  decorate = [texts = config_](GameObject* root, AdPlaceholder* ad) { DefaultDecorate(root, ad, texts); };
}

AdPlaceholder* DesktopHost::placeholder() const { return placeholder_.get(); }

bool DesktopHost::Invoke(const std::string& method, const std::vector<std::string>& args) {
  // Taken and cleared by any call, ad or not, so a hint cannot reach a later ad.
  std::optional<bool> waiting = std::exchange(rewardWaiting_, std::nullopt);
  std::string offer = std::exchange(offerWaiting_, std::string());
  bool rewarded = config_.rewardedNames.contains(method);
  if (rewarded || config_.interstitialNames.contains(method)) {
    // The hint outranks the name: "LoseAD" after ExpectReward(true) runs as a rewarded ad, and
    // without a hint as an interstitial.
    ShowAd(method, waiting.value_or(rewarded), offer);
    return true;
  }
  if (method == "SetZhuxiao") {
    Answer(args, "0");
  } else if (method == "SetEmail") {
    Answer(args, config_.email.empty() ? "-1" : config_.email);
  } else if (method == "SetPolicy") {
    Answer(args, config_.policyUrl.empty() ? "-1" : "0");
  } else if (method == "SetMoreGame") {
    Answer(args, config_.moreGameUrl.empty() ? "-1" : "0");
  } else if (method == "Policy") {
    Open("privacy policy", config_.policyUrl);
  } else if (method == "MoreGame") {
    Open("more games", config_.moreGameUrl);
  } else if (method == "CleanPackageData") {
    Debug::Log("Desktop host: deleting the saved game and restarting at the menu");
    if (cleanPackageData) cleanPackageData();
  } else if (auto it = extraMethods_.find(method); it != extraMethods_.end()) {
    // Looked up last, so an added method cannot replace a built-in name; an empty function still
    // counts as handled.
    if (it->second) it->second(args);
  } else {
    return false;
  }
  return true;
}

void DesktopHost::Answer(const std::vector<std::string>& args, const std::string& value) {
  // (object name, answer method, current value); anything shorter is not a question.
  if (args.size() < 2 || args[0].empty() || args[1].empty()) return;
  HostBridge::Post(args[0], args[1], value);
}

void DesktopHost::Open(const std::string& what, const std::string& url) {
  if (url.empty()) {
    Debug::LogWarning("Desktop host: no " + what + " page is set");
    return;
  }
  if (!openUrl || !openUrl(url)) Debug::LogWarning("Desktop host: could not open the " + what + " page");
}

void DesktopHost::ShowAd(const std::string& name, bool rewarded, const std::string& offer) {
  switch (config_.ads) {
    case AdsMode::Off:
      Debug::Log("Desktop host: ad " + name + " not shown (ads off)");
      return;
    case AdsMode::Instant:
      if (rewarded) HostBridge::Post("ADManager", "Video_CallBack");
      else Debug::Log("Desktop host: ad " + name + " skipped");
      return;
    case AdsMode::Rewarded:
      if (!rewarded) {
        Debug::Log("Desktop host: ad " + name + " skipped");
        return;
      }
      break;
    case AdsMode::All:
      break;
  }
  // A new ad replaces the one on screen, which then pays nothing.
  if (auto* old = placeholder_.get()) old->Close();
  GameObject* root = GameObject::CreateUI("AdPlaceholder");
  // A scene change during the countdown must not take the placeholder with it, or the reward would
  // be lost.
  DontDestroyOnLoad(root);
  auto* ad = root->AddComponent<AdPlaceholder>();
  ad->adName = name;
  // A rewarded ad shows the offer announced by the game, else the one listed for its name, else
  // none.
  if (auto it = config_.offerTexts.find(name); rewarded)
    ad->offer = !offer.empty() ? offer : it != config_.offerTexts.end() ? it->second : std::string();
  ad->rewarded = rewarded;
  ad->seconds = ad->remaining = rewarded ? config_.rewardedSeconds : config_.interstitialSeconds;
  ad->countdownFormat = rewarded ? config_.rewardedText : config_.interstitialText;
  // Comes after the fields are filled, because DefaultDecorate reads the offer and the countdown
  // text.
  if (decorate) decorate(root, ad);
  placeholder_ = ad;
}

void DesktopHost::DefaultCleanPackageData() {
  PlayerPrefs::DeleteAll();
  if (!PlayerPrefs::Save()) Debug::LogError("Desktop host: the emptied saved game could not be written");
  SceneManager::LoadScene(0);
}

bool DesktopHost::OpenWithXdgOpen(const std::string& url) {
  // Only web pages, and nothing xdg-open could read as an option.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  std::string prog = "xdg-open";
  // Built before the fork, so the new process only has to call execvp. That call does not change
  // the strings, which allows the const_cast.
  std::vector<char*> argv{prog.data(), const_cast<char*>(url.c_str()), nullptr};
  // Fork twice so the browser launcher is adopted by init and never left as
  // a zombie of the game.
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    pid_t grandchild = fork();
    if (grandchild == 0) {
      execvp(argv[0], argv.data());
      // _exit leaves out the exit handlers and stdio buffers copied from the game.
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  // A signal can interrupt the wait; without the retry the child could stay unreaped and status
  // would not hold its result.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace eng

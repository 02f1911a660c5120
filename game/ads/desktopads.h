#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/input/input.h"

namespace eng {
class DesktopHost;
}

// The desktop host as the game wants it: configured from the settings file
// ("ads", "host.email", "host.policyUrl", "host.moreGameUrl") with the
// placeholder's texts in the player's language. In a headless run it never
// starts a browser. The app installs it:
//
//   eng::HostBridge::Install(MakeDesktopHost());
std::shared_ptr<eng::DesktopHost> MakeDesktopHost();

// Asks for a rewarded video whose reward is a toast and a log line: a way to
// try the whole path (gate, host, placeholder, report, reward) by hand.
void RequestTestRewardedVideo();

// Calls RequestTestRewardedVideo when `key` goes down. The app adds it to a
// persistent object in debug runs.
class RewardedVideoDebugKey : public eng::Behaviour {
  ENG_COMPONENT(RewardedVideoDebugKey)

 public:
  eng::Key key = eng::Key::Tab;
  void Update() override;
};

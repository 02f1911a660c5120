// The desktop host's configuration from the app's settings file.
#include "engine/core/debug.h"
#include "engine/host/desktophost.h"
#include "engine/prefs/settings.h"

namespace eng {

DesktopHostConfig DesktopHostConfig::FromSettings() {
  DesktopHostConfig cfg;
  // A missing key reads as "rewarded" and gives no warning; only text that ParseAdsMode rejects
  // does, and then cfg.ads keeps its default.
  std::string mode = Settings::GetString("ads", "rewarded");
  if (auto parsed = ParseAdsMode(mode)) cfg.ads = *parsed;
  else
    Debug::LogWarning("Settings: \"ads\" should be rewarded, all, instant or off but is \"" + mode +
                      "\"; using rewarded");
  cfg.email = Settings::GetString("host.email");
  cfg.policyUrl = Settings::GetString("host.policyUrl");
  cfg.moreGameUrl = Settings::GetString("host.moreGameUrl");
  // Fields not read here, such as the durations and ad names, keep the struct's defaults.
  return cfg;
}

}  // namespace eng

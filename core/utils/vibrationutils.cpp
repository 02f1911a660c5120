/*
 * Turns each vibration request into a method name and text arguments and hands them to the host
 * bridge. The `Vibrate` overloads share the name "vibrate", so the number of arguments tells them
 * apart.
 */
#include "core/utils/vibrationutils.h"

#include <string>

#include "engine/host/hostbridge.h"

namespace Tavoro::Core::Runtime::Utils {

namespace {
// Arguments travel as texts: durations in decimal, a pattern as a comma list.
void CallVibrator(const std::string& method, const std::vector<std::string>& args) {
  // Without an activity or an installed host the request is dropped silently.
  if (!eng::HostBridge::HasActivity()) return;
  if (auto host = eng::HostBridge::Installed()) host->Invoke(method, args);
}
}  // namespace

void VibrationUtils::Vibrate() { CallVibrator("vibrate", {}); }

void VibrationUtils::Vibrate(int64_t milliseconds) { CallVibrator("vibrate", {std::to_string(milliseconds)}); }

void VibrationUtils::Vibrate(const std::vector<int64_t>& pattern, int32_t repeat) {
  // Durations 0, 200 and 100 become the single argument "0,200,100".
  std::string list;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (i) list += ',';
    list += std::to_string(pattern[i]);
  }
  CallVibrator("vibrate", {list, std::to_string(repeat)});
}

void VibrationUtils::Cancel() { CallVibrator("cancel", {}); }

}  // namespace Tavoro::Core::Runtime::Utils

#pragma once
#include <cstdint>
#include <vector>

namespace Tavoro::Core::Runtime::Utils {

// Vibration through the host application's vibrator service ("vibrate",
// "cancel"). Without a host, or on a host without a vibrator (the desktop),
// the calls do nothing.
class VibrationUtils {
 public:
  static void Vibrate();
  static void Vibrate(int64_t milliseconds);
  // `pattern`: off/on durations in milliseconds; `repeat`: index to repeat
  // from, or -1 for once.
  static void Vibrate(const std::vector<int64_t>& pattern, int32_t repeat);
  static void Cancel();
  static bool HasVibrator() { return true; }
};

}  // namespace Tavoro::Core::Runtime::Utils

/*
 * Sorts a screen into phone or tablet by its pixel size and dots per inch; the overloads without
 * arguments pass the engine's current screen size and screenDpi to the ones that compute.
 */
#include "core/utils/deviceutils.h"

#include <algorithm>
#include <cmath>

#include "engine/render/screen.h"

namespace Tavoro::Core::Runtime::Utils {

float DeviceUtils::DeviceDiagonalSizeInInches(int32_t w, int32_t h, float dpi) {
  // Written as a negation so that a NaN dpi is caught along with zero and negative ones.
  if (!(dpi > 0)) return 0;
  const float wi = static_cast<float>(w) / dpi;
  const float hi = static_cast<float>(h) / dpi;
  return std::sqrt(wi * wi + hi * hi);
}

float DeviceUtils::DeviceDiagonalSizeInInches() {
  return DeviceDiagonalSizeInInches(eng::Screen::width(), eng::Screen::height(), screenDpi);
}

DeviceType DeviceUtils::GetDeviceType(int32_t w, int32_t h, float dpi) {
  const float longSide = static_cast<float>(std::max(w, h));
  const float shortSide = static_cast<float>(std::min(w, h));
  if (shortSide <= 0) return DeviceType::Phone;
  const float ratio = longSide / shortSide;
  // 2048 x 1536 at 264 dpi has ratio 1.33 and a diagonal near 9.7 inches: Tablet, whichever way it
  // is held.
  return ratio < 1.6f && DeviceDiagonalSizeInInches(w, h, dpi) > 6.5f ? DeviceType::Tablet : DeviceType::Phone;
}

DeviceType DeviceUtils::GetDeviceType() { return GetDeviceType(eng::Screen::width(), eng::Screen::height(), screenDpi); }

}  // namespace Tavoro::Core::Runtime::Utils

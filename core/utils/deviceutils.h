#pragma once
#include <cstdint>

namespace Tavoro::Core::Runtime::Utils {

enum class DeviceType : int32_t { Phone = 0, Tablet = 1 };

// Phone or tablet, from the screen's shape and physical size.
class DeviceUtils {
 public:
  // The screen's dots per inch (the platform reports it; 96 on a desktop
  // that does not).
  static inline float screenDpi = 96.0f;

  // sqrt((width / dpi)^2 + (height / dpi)^2); 0 when the dpi is unknown.
  static float DeviceDiagonalSizeInInches();
  static float DeviceDiagonalSizeInInches(int32_t widthPixels, int32_t heightPixels, float dpi);
  // A tablet has a long/short side ratio below 1.6 and a diagonal above 6.5 inches.
  static DeviceType GetDeviceType();
  static DeviceType GetDeviceType(int32_t widthPixels, int32_t heightPixels, float dpi);
};

}  // namespace Tavoro::Core::Runtime::Utils

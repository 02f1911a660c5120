/*
 * Holds the reported platform in one process-wide variable, chosen at compile time, which an
 * override replaces until a reset puts the build's own value back.
 */
#include "engine/core/application.h"

namespace eng {

namespace {
constexpr RuntimePlatform BuildPlatform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__)
  return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
  return RuntimePlatform::WindowsPlayer;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}
RuntimePlatform current = BuildPlatform();
}  // namespace

RuntimePlatform Application::platform() { return current; }
void Application::SetPlatform(RuntimePlatform p) { current = p; }
void Application::ResetPlatform() { current = BuildPlatform(); }

}  // namespace eng

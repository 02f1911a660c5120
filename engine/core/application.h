#pragma once
#include <string>

namespace eng {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WebGLPlayer };

class Application {
 public:
  // The platform the game runs on; the build's own unless a test set another.
  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform p);
  // Back to the build's own platform.
  static void ResetPlatform();

  // Set by the app at start-up: no window and no sound device.
  static inline bool isHeadless = false;
  // "cn" or "en" from the command line, "" when the game keeps its own choice.
  static inline std::string requestedLanguage;
  // Asks the app to end after the current frame (saving first).
  static void Quit() { quitRequested = true; }
  static inline bool quitRequested = false;
};

}  // namespace eng

#pragma once

namespace eng {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WebGLPlayer };

class Application {
 public:
  // The platform the game runs on; the build's own unless a test set another.
  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform p);
  // Back to the build's own platform.
  static void ResetPlatform();
};

}  // namespace eng

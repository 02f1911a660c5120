#include "engine/prefs/userdirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace eng {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string Home() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  // No HOME (started from a service manager or similar): ask the user database.
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return {};
}

std::string Resolve(const char* overrideVar, const char* xdgVar, const char* homeRelative) {
  std::string dir = Env(overrideVar);
  if (!dir.empty()) return dir;
  // XDG folders must be absolute; a relative one is to be ignored.
  std::string xdg = Env(xdgVar);
  if (!xdg.empty() && xdg.front() == '/') return xdg + "/ricochet";
  std::string home = Home();
  if (home.empty()) return {};
  return home + homeRelative;
}

}  // namespace

std::string UserDirs::Data() { return Resolve("RICOCHET_DATA_DIR", "XDG_DATA_HOME", "/.local/share/ricochet"); }

std::string UserDirs::Config() { return Resolve("RICOCHET_CONFIG_DIR", "XDG_CONFIG_HOME", "/.config/ricochet"); }

}  // namespace eng

#pragma once
#include <string>

namespace eng {

// Where the game keeps per-user files. Each folder can be moved with an
// environment variable (tests point them at temporary folders):
//   Data():   $RICOCHET_DATA_DIR, else $XDG_DATA_HOME/ricochet, else ~/.local/share/ricochet
//   Config(): $RICOCHET_CONFIG_DIR, else $XDG_CONFIG_HOME/ricochet, else ~/.config/ricochet
// An empty result means no home folder could be found at all.
class UserDirs {
 public:
  static std::string Data();
  static std::string Config();
};

}  // namespace eng

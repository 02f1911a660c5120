#include "content/art/materials.h"

#include <map>

namespace art {

using eng::Color;

namespace {

// The city's are the stock colours; the others follow their chapter's map:
// the shogun's castle in lacquered red and dark cherry wood on raked gravel,
// the graveyard in grey stone, weathered planks and dead grass.
const std::map<std::string, Materials>& Table() {
  static const std::map<std::string, Materials> t = {
      {"city",
       {Color::Hex(0xb5553c), Color::Hex(0xcbbba8), Color::Hex(0x9c9a94), Color::Hex(0xc98f4f), Color::Hex(0x8a5a2b),
        Color::Hex(0x6b4a2e), Color::Hex(0x8c6239), Color::Hex(0x5a3d25), Color::Hex(0x4f9a3a), Color::Hex(0x7cc95a)}},
      {"shogun",
       {Color::Hex(0x9e2b25), Color::Hex(0x3b2a2a), Color::Hex(0xd9cdb4), Color::Hex(0x8c4a32), Color::Hex(0x4a2418),
        Color::Hex(0xa8824f), Color::Hex(0xd6bd8a), Color::Hex(0x8f6e40), Color::Hex(0xbfae84), Color::Hex(0xe8dcb5)}},
      {"graveyard",
       {Color::Hex(0x6e7278), Color::Hex(0x3f4348), Color::Hex(0x7f8a7a), Color::Hex(0x8a7a66), Color::Hex(0x4a4038),
        Color::Hex(0x2e2620), Color::Hex(0x4a3c30), Color::Hex(0x1f1a16), Color::Hex(0x55603a), Color::Hex(0x8a8f52)}},
  };
  return t;
}

}  // namespace

const Materials& MaterialsOf(const std::string& theme) {
  auto it = Table().find(theme);
  return it == Table().end() ? Table().at("city") : it->second;
}

const std::vector<std::string>& ThemesWithMaterials() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (auto& [name, m] : Table())
      if (name != "city") n.push_back(name);
    return n;
  }();
  return names;
}

std::string ThemedName(const std::string& name, const std::string& theme) {
  if (theme == "city" || !Table().count(theme)) return name;
  return name + "." + theme;
}

}  // namespace art

// Checks on the shipped text table: it loads, every entry has both languages,
// every key the code asks for is there, and the shipped font can draw every
// character of it.
#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "game/localization/chinesecharcterextractor.h"
#include "game/localization/locfileio.h"

namespace {

// An absolute system path, so the font test depends on the package being installed on the machine
// that runs it.
constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Loads the table once for the whole suite and shares it between the tests, which only read it. A
// test that changed it would affect those that run after it.
class ShippedTable : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    eng::Resources::ClearRegistered();
    eng::Resources::SetDataRoot(RICOCHET_SOURCE_DATA);
    MyLocFileIO io("Localizing");
    // A load error is kept as text rather than thrown out of the suite setup, so that SetUp() can
    // report the reason with each test.
    try {
      table = new MyLocFileIO::ItemMap(io.Read());
    } catch (const LocalizationError& e) {
      loadError = e.what();
    }
    // The entries have been read into the heap map by now, so the data root can be put back
    // without affecting the tests.
    eng::Resources::SetDataRoot("");
  }
  static void TearDownTestSuite() {
    delete table;
    table = nullptr;
  }
  // A fatal failure here keeps the test body from running, which is why the bodies dereference the
  // table without checking it.
  void SetUp() override { ASSERT_NE(table, nullptr) << "data/Localizing.xml does not load: " << loadError; }

  static inline MyLocFileIO::ItemMap* table = nullptr;
  static inline std::string loadError;
};

// Presence is checked first, so GetExplain is asked only for a language the entry has; an empty
// text counts as missing too.
TEST_F(ShippedTable, EveryEntryHasBothLanguages) {
  for (const auto& [key, item] : *table)
    for (MLanguage lang : kAllLanguages)
      EXPECT_TRUE(item.ContainsKey(lang) && !item.GetExplain(lang).empty()) << "'" << key << "' has no " << ToString(lang);
}

// The game's fixed texts that reach the table through variables (so a scan
// of the sources for literals cannot see them).
TEST_F(ShippedTable, HoldsTheGamesFixedTexts) {
  std::vector<std::string> keys = {"GOOD!", "WELL DONE!", "AWESOME!", "FANTASTIC!", "Level "};
  // Runs from "CHAPTER 1" to "CHAPTER 15", both included.
  for (int i = 1; i <= 15; ++i) keys.push_back("CHAPTER " + std::to_string(i));
  for (const char* map : {"BULLET CITY", "SHOGUN'S CASTLE", "GRAVEYARD", "FAR WEST", "FOREST", "FORTRESS", "PREHISTORY",
                          "UNKNOWN PLANET", "PRIVATE SHIP", "CASTLE", "ROMAN", "SNOW FOREST", "BULLET CITY II", "CIRCUS",
                          "PRISON", "SHOGUN'S CASTLE II"})
    keys.push_back(map);
  for (const char* mode : {"Classic", "Hostage", "Nade", "FriendlyFire"}) keys.push_back(mode);
  for (const auto& k : keys) EXPECT_TRUE(table->count(k)) << "missing key '" << k << "'";
  EXPECT_EQ(table->at("Level ").GetExplain(MLanguage::CN).back(), ' ') << "the level number follows this text";
}

// Turns the inside of a source literal into the text the program sees: the four characters a\nb
// become a, a newline and b. Any escape other than n and t just loses its backslash, which is
// right for quotes and backslashes. A lone backslash at the very end is kept.
std::string Unescape(const std::string& literal) {
  std::string out;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    if (literal[i] != '\\' || i + 1 == literal.size()) {
      out += literal[i];
      continue;
    }
    char c = literal[++i];
    out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
  }
  return out;
}

// Every key written as a literal in a lookup call in the game's sources.
std::set<std::string> ScanSources() {
  namespace fs = std::filesystem;
  // The sources are found from the data folder: its parent is taken as the root that holds game,
  // content and app.
  const fs::path root = fs::path(RICOCHET_SOURCE_DATA).parent_path();
  // Localizor's calls, and the small Loc("...") wrappers screens write around them.
  const std::regex call(R"re(\b(?:GetLoc|GetLocOnRichText|Localizor::GetText|Loc)\(\s*"((?:[^"\\]|\\.)*)")re");
  std::set<std::string> keys;
  for (const char* dir : {"game", "content", "app"}) {
    // A folder that does not exist is passed over, so the scan does not fail for it.
    if (!fs::is_directory(root / dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
      auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      if (entry.path().parent_path().filename() == "localization") continue;  // the lookup itself
      std::ifstream in(entry.path());
      std::stringstream buf;
      buf << in.rdbuf();
      std::string src = buf.str();
      // Capture 1 is the literal without its outer quotes. The pattern steps over escaped quotes,
      // so Loc("Say \"hi\"") yields the key Say "hi". The file is searched as one string, so the
      // literal may stand on the line after the bracket. Only a literal that comes first in the
      // call is seen; a variable there is not.
      for (std::sregex_iterator it(src.begin(), src.end(), call), end; it != end; ++it) keys.insert(Unescape((*it)[1]));
    }
  }
  return keys;
}

// The scan runs on first use and is kept, because two tests need its result and it reads the whole
// source tree.
const std::set<std::string>& KeysUsedByCode() {
  static const std::set<std::string> keys = ScanSources();
  return keys;
}

TEST_F(ShippedTable, HoldsEveryKeyTheCodeLooksUp) {
  for (const auto& k : KeysUsedByCode()) EXPECT_TRUE(table->count(k)) << "the code looks up '" << k << "', which is not in data/Localizing.xml";
}

// Decodes UTF-8; a broken sequence gives U+FFFD so it is reported.
std::vector<char32_t> CodePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length; a stray continuation byte gives 0. For E5 AD 90
    // the length is 3, the mask 0x0F leaves 5, and adding six bits twice gives 0x16D and then
    // 0x5B50, which is 子.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      // Moves on by one byte only, so a good character right after the broken one is still
      // decoded.
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

// The reverse of CodePoints(), used to print the missing characters. U+FFFD comes out as EF BF BD,
// so broken text shows up in the failure message as well.
std::string Utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) s += static_cast<char>(cp);
  else if (cp < 0x800) s += {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
  else if (cp < 0x10000)
    s += {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
  else
    s += {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
          static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
  return s;
}

TEST_F(ShippedTable, TheShippedFontDrawsEveryCharacter) {
  ASSERT_TRUE(std::filesystem::exists(kFont)) << kFont << " is missing (Debian package fonts-wqy-microhei)";
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  TTF_Font* font = TTF_OpenFont(kFont, 24);
  ASSERT_NE(font, nullptr) << TTF_GetError();

  std::string all;
  for (const auto& [key, item] : *table) {
    all += key;
    for (const auto& [lang, text] : item) all += text;
  }
  // Keys from the code are added even when the table lacks them, so the font is checked against
  // them too.
  for (const auto& k : KeysUsedByCode()) all += k;

  // The ideographs as a font subset would be built, then everything else.
  std::string chars = ExtractChineseCharacters(all);
  // Guards against an extraction that finds next to nothing, which would make the font check below
  // prove little.
  EXPECT_GT(CodePoints(chars).size(), 50u) << "the table should be mostly translated";
  std::set<char32_t> todo;
  for (char32_t cp : CodePoints(chars)) todo.insert(cp);
  for (char32_t cp : CodePoints(all))
    if (cp != '\n' && cp != '\t') todo.insert(cp);

  std::string missing;
  // U+FFFD is reported without asking the font, because a font may well have a glyph for it and
  // broken text would then pass.
  for (char32_t cp : todo)
    if (cp == 0xFFFD || !TTF_GlyphIsProvided32(font, cp)) missing += Utf8(cp) + " ";
  EXPECT_EQ(missing, "") << "characters the font cannot draw (or broken UTF-8)";

  // SDL_ttf wants fonts closed before TTF_Quit().
  TTF_CloseFont(font);
  TTF_Quit();
}

}  // namespace

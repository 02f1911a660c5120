/*
 * Turns a text request into wrapped lines and then into a cached texture. The text is split into
 * styled runs, the runs into units that lines may break between, and the units are placed as
 * pieces on lines; drawing copies each piece's glyphs into one pixel buffer. Measuring, wrapping
 * and drawing share the same layout step, so their results agree. All of them use one set of open
 * fonts, whose style flags are changed in place and so must be set before a font measures or
 * draws.
 */
#include "engine/ui/textrender.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include "engine/core/debug.h"
#include "engine/ui/textlibs.h"

namespace eng::ui_detail {

// ---- fonts ------------------------------------------------------------------------------

namespace {

// Asks fontconfig for the best match to a pattern and returns its file, or "" when there is none.
// Fontconfig tends to offer a substitute when the wanted font is absent, so a non-null wantFamily
// rejects a match whose family names don't contain it.
std::string FcLookup(const TextLibs& t, const char* patternText, const char* wantFamily) {
  FcPattern* pat = t.fcNameParse(reinterpret_cast<const FcChar8*>(patternText));
  if (!pat) return {};
  // Both substitutions have to precede the match: they add the configured rules and fill in what
  // the pattern leaves unset.
  t.fcConfigSubstitute(nullptr, pat, FcMatchPattern);
  t.fcDefaultSubstitute(pat);
  FcResult res = FcResultNoMatch;
  FcPattern* match = t.fcFontMatch(nullptr, pat, &res);
  std::string out;
  if (match) {
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    bool familyOk = !wantFamily;
    // A font may carry several family names, for instance one per language, so each is tried until
    // the index runs out.
    for (int i = 0; !familyOk && t.fcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
      if (std::strstr(reinterpret_cast<const char*>(family), wantFamily)) familyOk = true;
    if (familyOk && t.fcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
      out = reinterpret_cast<const char*>(file);
    // The file string belongs to the match, which is why it was copied into out before this.
    t.fcPatternDestroy(match);
  }
  t.fcPatternDestroy(pat);
  return out;
}

// One font file opened at several pixel sizes. An empty file name or null libs means that no text
// can be drawn.
struct Fonts {
  bool triedInit = false;
  const TextLibs* libs = nullptr;  // set once the font engine has started
  std::string file;
  std::map<int, TTF_Font*> bySize;
  bool fcStarted = false;

  ~Fonts() {
    // Fonts die with the process; closing them after TTF_Quit would crash,
    // and nobody else quits SDL_ttf, so close them here first.
    for (auto& [size, f] : bySize) libs->closeFont(f);
    bySize.clear();
    if (fcStarted) libs->fcFini();  // fontconfig's own tables, so leak checkers stay quiet
  }

  // Runs its body once. The flag is set before any work, so an early return also counts as the
  // attempt and its error isn't logged for every label.
  void Init() {
    if (triedInit) return;
    triedInit = true;
    const TextLibs* t = TextLibraries();
    if (!t) return;
    if (!t->ttfWasInit() && t->ttfInit() != 0) {
      Debug::LogError(std::string("Text: font engine failed to start: ") + SDL_GetError());
      return;
    }
    libs = t;
    if (t->fcInit()) {
      fcStarted = true;
      file = FcLookup(*t, "WenQuanYi Micro Hei", "WenQuanYi");
      if (file.empty()) file = FcLookup(*t, ":lang=zh-cn", nullptr);
      if (file.empty()) file = FcLookup(*t, "sans-serif", nullptr);
    }
    if (file.empty()) Debug::LogError("Text: no font found through fontconfig; texts will not be drawn");
  }

  // Returns the shared font for a pixel size, or null. Sizes are held to 1 to 512, so a request
  // for 600 gets the 512 font. The style is whatever was set last; FontFor sets the right one. Use
  // the pointer before asking for another size, because that call may close it.
  TTF_Font* Get(int px) {
    Init();
    if (!libs || file.empty()) return nullptr;
    px = std::clamp(px, 1, 512);
    if (auto it = bySize.find(px); it != bySize.end()) return it->second;
    // Opening a 25th size closes the 24 held so far, which ends every pointer handed out earlier.
    if (bySize.size() >= 24) {  // many sizes (a zoom animation): start over
      for (auto& [s, f] : bySize) libs->closeFont(f);
      bySize.clear();
    }
    TTF_Font* f = libs->openFontIndex(file.c_str(), px, 0);
    if (!f) {
      Debug::LogError("Text: cannot open font " + file + ": " + SDL_GetError());
      // With the name cleared, later calls return null at the top, so the failed open isn't
      // repeated or logged again.
      file.clear();
      return nullptr;
    }
    libs->setFontHinting(f, TTF_HINTING_LIGHT);
    bySize[px] = f;
    return f;
  }
};

Fonts& F() {
  static Fonts f;
  return f;
}

}  // namespace

const std::string& FontFile() {
  F().Init();
  return F().file;
}

// Opens a real font rather than checking the file name, so a file that is found but cannot be
// opened counts as unavailable.
bool FontAvailable() { return F().Get(16) != nullptr; }

// ---- rich text --------------------------------------------------------------------------

namespace {

// Takes #rgb, #rgba, #rrggbb and #rrggbbaa in either letter case. On failure out is left
// untouched, so the caller can go on to try a colour name.
bool ParseHexColor(std::string_view h, Color& out) {
  if (h.empty() || h[0] != '#') return false;
  h.remove_prefix(1);
  if (h.size() != 6 && h.size() != 8 && h.size() != 3 && h.size() != 4) return false;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  int v[8];
  for (size_t i = 0; i < h.size(); ++i)
    if ((v[i] = hex(h[i])) < 0) return false;
  if (h.size() <= 4) {
    // Dividing one digit by 15 equals doubling it: 8 gives 8/15, the same as 0x88/255. Without
    // alpha digits the colour is opaque.
    out = {v[0] / 15.0f, v[1] / 15.0f, v[2] / 15.0f, h.size() == 4 ? v[3] / 15.0f : 1.0f};
  } else {
    out = {(v[0] * 16 + v[1]) / 255.0f, (v[2] * 16 + v[3]) / 255.0f, (v[4] * 16 + v[5]) / 255.0f,
           h.size() == 8 ? (v[6] * 16 + v[7]) / 255.0f : 1.0f};
  }
  return true;
}

// Names match exactly and in lower case: "red" is found, "Red" is not.
bool NamedColor(std::string_view n, Color& out) {
  static const std::pair<const char*, uint32_t> names[] = {
      {"aqua", 0x00ffff},   {"black", 0x000000},     {"blue", 0x0000ff},   {"brown", 0xa52a2a},
      {"cyan", 0x00ffff},   {"darkblue", 0x0000a0},  {"fuchsia", 0xff00ff}, {"green", 0x008000},
      {"grey", 0x808080},   {"gray", 0x808080},      {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
      {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},   {"olive", 0x808000},
      {"orange", 0xffa500}, {"purple", 0x800080},    {"red", 0xff0000},    {"silver", 0xc0c0c0},
      {"teal", 0x008080},   {"white", 0xffffff},     {"yellow", 0xffff00},
  };
  for (auto& [name, rgb] : names)
    if (n == name) {
      out = Color::Hex(rgb);
      return true;
    }
  return false;
}

// One parsed tag. Kind None means the text at that place is not a tag and is to be shown as
// written.
struct Tag {
  enum Kind { None, Color_, Bold, Italic, Size } kind = None;
  bool closing = false;
  Color color;
  int size = 0;
  size_t length = 0;  // characters of the tag text, '<' to '>'
};

// Reads the tag starting at the '<' at index at. A missing '>', an unknown name or a bad value
// leaves the kind at None. The length counts both brackets, so "<b>" gives 3.
Tag ReadTag(const std::string& s, size_t at) {
  Tag t;
  size_t end = s.find('>', at);
  if (end == std::string::npos) return t;
  std::string body = s.substr(at + 1, end - at - 1);
  t.length = end - at + 1;
  if (!body.empty() && body[0] == '/') {
    t.closing = true;
    body.erase(0, 1);
    if (body == "color") t.kind = Tag::Color_;
    else if (body == "b") t.kind = Tag::Bold;
    else if (body == "i") t.kind = Tag::Italic;
    else if (body == "size") t.kind = Tag::Size;
    return t;
  }
  if (body == "b") t.kind = Tag::Bold;
  else if (body == "i") t.kind = Tag::Italic;
  else if (body.rfind("color=", 0) == 0) {
    std::string v = body.substr(6);
    // Quotes are stripped only as a matching pair: "red" and 'red' both give red.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (ParseHexColor(v, t.color) || NamedColor(v, t.color)) t.kind = Tag::Color_;
  } else if (body.rfind("size=", 0) == 0) {
    std::string v = body.substr(5);
    char* endp = nullptr;
    long n = std::strtol(v.c_str(), &endp, 10);
    // The whole value must be a number from 1 to 999; "12px" stops the parse at 'p', so that tag
    // stays ordinary text.
    if (!v.empty() && endp && *endp == 0 && n > 0 && n < 1000) {
      t.kind = Tag::Size;
      t.size = static_cast<int>(n);
    }
  }
  return t;
}

}  // namespace

// Splits text into runs of one style each. With rich off the result is a single run, even for
// empty text; with rich on, empty text gives no runs.
std::vector<StyledRun> ParseRichText(const std::string& text, bool rich) {
  std::vector<StyledRun> runs;
  if (!rich) {
    StyledRun plain;
    plain.text = text;
    runs.push_back(plain);
    return runs;
  }
  // First pass: find tags and pair openings with closings (a tag without its
  // partner is ordinary text).
  struct Found {
    size_t pos;
    Tag tag;
    bool used = false;
  };
  std::vector<Found> tags;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') continue;
    Tag t = ReadTag(text, i);
    // Scanning resumes at the next character, so in "<<b>" the second '<' is still found as a tag.
    if (t.kind == Tag::None) continue;
    tags.push_back({i, t});
    // One less than the length, because the loop's own increment adds the last step.
    i += t.length - 1;
  }
  // Indices into tags of openings still waiting for a partner. In "<b>x<b>y</b>" the closing tag
  // pairs with the second opening, and the first is left unused and shown as text.
  std::vector<size_t> open;
  for (size_t k = 0; k < tags.size(); ++k) {
    if (!tags[k].tag.closing) {
      open.push_back(k);
      continue;
    }
    // Close the innermost open tag of the same kind.
    for (size_t j = open.size(); j-- > 0;) {
      if (tags[open[j]].tag.kind == tags[k].tag.kind) {
        tags[open[j]].used = tags[k].used = true;
        open.erase(open.begin() + static_cast<long>(j));
        break;
      }
    }
  }
  // Second pass: emit runs with a style stack.
  struct StyleState {
    StyledRun style;
    Tag::Kind pushedBy;
  };
  // The bottom entry is the unstyled default and is never removed, so back() is valid throughout.
  std::vector<StyleState> stack{{StyledRun{}, Tag::None}};
  StyledRun cur;
  auto flush = [&] {
    if (!cur.text.empty()) runs.push_back(cur);
    cur.text.clear();
  };
  // Tags are stored in text order, so one index moving forward is enough. An unused tag falls
  // through to the plain append, which copies it character by character.
  size_t ti = 0;
  for (size_t i = 0; i < text.size();) {
    if (ti < tags.size() && tags[ti].pos == i) {
      const Found& f = tags[ti++];
      if (f.used) {
        flush();
        if (!f.tag.closing) {
          // Starting from the enclosing style makes nesting add up: italic inside bold gives both.
          StyledRun s = stack.back().style;
          s.text.clear();
          switch (f.tag.kind) {
            case Tag::Color_: s.colored = true; s.color = f.tag.color; break;
            case Tag::Bold: s.bold = true; break;
            case Tag::Italic: s.italic = true; break;
            case Tag::Size: s.absoluteSize = f.tag.size; break;
            default: break;
          }
          stack.push_back({s, f.tag.kind});
        } else {
          // Stops before index 0 to keep the default entry.
          for (size_t j = stack.size(); j-- > 1;)
            if (stack[j].pushedBy == f.tag.kind) {
              stack.erase(stack.begin() + static_cast<long>(j));
              break;
            }
        }
        StyledRun s = stack.back().style;
        s.text.clear();
        cur = s;
        i += f.tag.length;
        continue;
      }
    }
    cur.text += text[i];
    ++i;
  }
  flush();
  return runs;
}

// ---- layout -----------------------------------------------------------------------------

namespace {

// Decodes the character at i, which must be inside the string, and moves i past it. Bytes E4 BD A0
// give 0x4000 + 0xF40 + 0x20 = 0x4F60. An invalid lead byte yields U+FFFD and uses one byte. The
// step is at least 1 and never passes the end, so loops built on it finish even when the string is
// cut off mid-character.
uint32_t DecodeUtf8(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  auto cont = [&](size_t k) -> uint32_t {
    return (i + k < s.size()) ? (static_cast<unsigned char>(s[i + k]) & 0x3F) : 0;
  };
  uint32_t cp;
  size_t n;
  if (c < 0x80) { cp = c; n = 1; }
  else if ((c >> 5) == 6) { cp = ((c & 0x1F) << 6) | cont(1); n = 2; }
  else if ((c >> 4) == 14) { cp = ((c & 0x0F) << 12) | (cont(1) << 6) | cont(2); n = 3; }
  else if ((c >> 3) == 30) { cp = ((c & 0x07) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3); n = 4; }
  else { cp = 0xFFFD; n = 1; }
  i += std::min(n, s.size() - i);
  return cp;
}

// Characters that may stand alone on a line: a break is allowed on either side.
bool IsWideChar(uint32_t cp) {
  // Han and kana lie in the first range, Hangul syllables in the second.
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

// Punctuation that must not start a line (it stays with what precedes it).
bool NoBreakBefore(uint32_t cp) {
  // The ASCII marks matter after a wide character, where they start a unit of their own; after a
  // letter in the same run they simply join its word.
  switch (cp) {
    case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF01: case 0xFF1F: case 0xFF1B: case 0xFF1A:
    case 0xFF09: case 0x300B: case 0x300D: case 0x300F: case 0x3011: case 0x3015: case 0x201D: case 0x2019:
    case 0x2026: case 0xFF5E: case 0x3009:
    case ',': case '.': case '!': case '?': case ';': case ':': case ')': case ']': case '}': case '%':
      return true;
    default:
      return false;
  }
}

// The smallest thing layout moves as a whole: a word, one space, one line break or one wide
// character. run indexes Layout::runs.
struct Unit {
  enum Kind { Word, Space, Newline, Wide } kind;
  std::string text;
  size_t run;
  bool glueBefore = false;  // may not break before it
  float width = 0;
};

// A unit, or part of a cut word, placed on a line. x is its pixel offset from the line's start,
// before alignment.
struct Piece {
  size_t run;
  std::string text;
  float x;
  float width;
};

struct Line {
  std::vector<Piece> pieces;
  float width = 0;
  float height = 0;
  float ascent = 0;
};

// The finished layout. runPx runs parallel to runs, and pieces refer to both by index, so the
// order of runs must not change once units are split.
struct Layout {
  std::vector<Line> lines;
  std::vector<StyledRun> runs;
  std::vector<int> runPx;
  float width = 0;
  float height = 0;
};

// A size tag is in label units and scales with the canvas: <size=20> at 1.5 pixels per unit gives
// 30. The base pixelSize has been scaled by the caller.
int RunPixelSize(const TextRequest& r, const StyledRun& run) {
  if (run.absoluteSize > 0 && r.rich) return std::max(1, static_cast<int>(std::lround(run.absoluteSize * r.pixelsPerUnit)));
  return std::max(1, r.pixelSize);
}

// Tags add to the label's own style and cannot take from it: <i> in a bold label gives bold
// italic.
int TtfStyle(const TextRequest& r, const StyledRun& run) {
  int s = TTF_STYLE_NORMAL;
  if (run.bold || r.style == FontStyle::Bold || r.style == FontStyle::BoldAndItalic) s |= TTF_STYLE_BOLD;
  if (run.italic || r.style == FontStyle::Italic || r.style == FontStyle::BoldAndItalic) s |= TTF_STYLE_ITALIC;
  return s;
}

// Runs of equal size share one font object, so the style is set for each use. It is compared first
// because setting a style makes SDL_ttf drop its cached glyphs, even when nothing changes.
TTF_Font* FontFor(const TextRequest& r, const Layout& l, size_t run) {
  TTF_Font* f = F().Get(l.runPx[run]);
  if (f) {
    int st = TtfStyle(r, l.runs[run]);
    if (F().libs->getFontStyle(f) != st) F().libs->setFontStyle(f, st);
  }
  return f;
}

// Gives 0 for a null font, empty text or a failed measurement, so such a unit takes no room on its
// line.
float TextWidth(TTF_Font* f, const std::string& s) {
  if (!f || s.empty()) return 0;
  int w = 0, h = 0;
  if (F().libs->sizeUtf8(f, s.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

// Cuts the runs into units in reading order; widths are filled in later by DoLayout.
std::vector<Unit> SplitUnits(const Layout& l) {
  std::vector<Unit> units;
  for (size_t ri = 0; ri < l.runs.size(); ++ri) {
    const std::string& s = l.runs[ri].text;
    for (size_t i = 0; i < s.size();) {
      size_t start = i;
      uint32_t cp = DecodeUtf8(s, i);
      std::string ch = s.substr(start, i - start);
      // Order matters: the ideographic space U+3000 also lies in the wide range, so spaces are
      // tested first.
      Unit::Kind kind = cp == '\n' ? Unit::Newline : (cp == ' ' || cp == '\t' || cp == 0x3000) ? Unit::Space
                                                   : IsWideChar(cp)                              ? Unit::Wide
                                                                                                 : Unit::Word;
      // Dropping the carriage return makes "\r\n" a single break.
      if (cp == '\r') continue;
      bool glue = NoBreakBefore(cp);
      // Letters of one style run join into a word; a word that continues in
      // another style run may not be broken from its first part.
      if (kind == Unit::Word && !units.empty() && units.back().kind == Unit::Word && units.back().run == ri) {
        units.back().text += ch;
        continue;
      }
      // In "<b>ab</b>c" the unit "c" follows a word from another run, so it is glued and stays
      // with "ab".
      units.push_back({kind, ch, ri, glue || (kind == Unit::Word && !units.empty() && units.back().kind == Unit::Word)});
    }
  }
  return units;
}

// Measures the units, fills lines greedily, then works out line heights and the total size.
// Without a font it returns no lines and a zero size.
Layout DoLayout(const TextRequest& r) {
  Layout l;
  l.runs = ParseRichText(r.text, r.rich);
  for (auto& run : l.runs) l.runPx.push_back(RunPixelSize(r, run));
  TTF_Font* base = F().Get(std::max(1, r.pixelSize));
  if (!base) return l;
  // Base metrics are read at once, since fetching other sizes below may close this font.
  float baseSkip = static_cast<float>(F().libs->fontLineSkip(base));
  float baseAscent = static_cast<float>(F().libs->fontAscent(base));

  std::vector<Unit> units = SplitUnits(l);
  for (auto& u : units)
    if (u.kind != Unit::Newline) u.width = TextWidth(FontFor(r, l, u.run), u.text);

  bool wrap = r.wrapWidth > 0;
  Line line;
  // Tells a soft break from a written one: spaces that open a line are dropped after a soft break
  // but kept as indentation on the first line or after a newline.
  bool lineFromWrap = false;
  auto finish = [&](bool byWrap) {
    if (byWrap)  // trailing spaces do not count at a soft break
      while (!line.pieces.empty() && !line.pieces.back().text.empty() && line.pieces.back().text == " ") {
        line.width -= line.pieces.back().width;
        line.pieces.pop_back();
      }
    l.lines.push_back(std::move(line));
    // Moving the line leaves its width behind, so a fresh one must replace it.
    line = Line{};
    lineFromWrap = byWrap;
  };
  auto append = [&](const Unit& u) {
    line.pieces.push_back({u.run, u.text, line.width, u.width});
    line.width += u.width;
  };

  for (size_t k = 0; k < units.size(); ++k) {
    Unit u = units[k];
    if (u.kind == Unit::Newline) {
      finish(false);
      continue;
    }
    if (wrap && u.kind == Unit::Space && line.pieces.empty() && lineFromWrap) continue;
    // A glued unit takes its predecessor along when it would overflow.
    if (wrap && !line.pieces.empty() && u.kind != Unit::Space && line.width + u.width > r.wrapWidth + 0.01f) {
      // With a width of 40 and characters of 20, two Han characters fit and a following full stop
      // would make 60; the second character moves down with it. If the line holds one piece only,
      // there is nothing to leave behind, so the glued unit stays and overhangs.
      if (u.glueBefore && line.pieces.size() > 1) {
        Piece carry = line.pieces.back();
        line.pieces.pop_back();
        line.width -= carry.width;
        finish(true);
        line.pieces.push_back({carry.run, carry.text, 0, carry.width});
        line.width = carry.width;
      } else if (!u.glueBefore) {
        finish(true);
      }
    }
    // A word longer than the whole line is cut between characters.
    if (wrap && u.kind == Unit::Word && u.width > r.wrapWidth && line.pieces.empty()) {
      TTF_Font* f = FontFor(r, l, u.run);
      std::string part;
      float partW = 0;
      for (size_t i = 0; i < u.text.size();) {
        size_t st = i;
        DecodeUtf8(u.text, i);
        std::string ch = u.text.substr(st, i - st);
        // Measures the part together with the new character, since kerning can make the joint
        // width differ from the sum.
        float w = TextWidth(f, part + ch);
        // Requiring a non-empty part puts at least one character on each line, however narrow the
        // label.
        if (!part.empty() && w > r.wrapWidth) {
          append({Unit::Word, part, u.run, false, partW});
          finish(true);
          part = ch;
          partW = TextWidth(f, ch);
        } else {
          part += ch;
          partW = w;
        }
      }
      // The last part stays on the open line, so following units can continue after it.
      if (!part.empty()) append({Unit::Word, part, u.run, false, partW});
      continue;
    }
    append(u);
  }
  // Closes the last line even when it is empty, so "a\n" has two lines and empty text still has
  // the height of one.
  finish(false);

  // Line heights from the fonts used on each line.
  for (auto& ln : l.lines) {
    float skip = 0, asc = 0;
    for (auto& p : ln.pieces) {
      TTF_Font* f = F().Get(l.runPx[p.run]);
      if (!f) continue;
      skip = std::max(skip, static_cast<float>(F().libs->fontLineSkip(f)));
      asc = std::max(asc, static_cast<float>(F().libs->fontAscent(f)));
    }
    // A line without pieces, such as a blank one, takes the base font's metrics.
    if (skip == 0) {
      skip = baseSkip;
      asc = baseAscent;
    }
    // Spacing scales the height but not the ascent, so extra room goes below the glyphs. A skip of
    // 30 at spacing 1.25 gives 37.5, rounded up to 38.
    ln.height = std::ceil(skip * r.lineSpacing);
    ln.ascent = asc;
  }
  // Keeps whole lines from the top: three lines of 40 in a height of 100 leave two, as 120 exceeds
  // 100.5. If the first line is too tall, none remain. Cutting before the totals are taken keeps
  // dropped lines out of the size.
  if (r.maxHeight > 0) {
    float h = 0;
    size_t keep = 0;
    for (; keep < l.lines.size(); ++keep) {
      if (h + l.lines[keep].height > r.maxHeight + 0.5f) break;
      h += l.lines[keep].height;
    }
    l.lines.resize(keep);
  }
  for (auto& ln : l.lines) {
    l.width = std::max(l.width, ln.width);
    l.height += ln.height;
  }
  l.width = std::ceil(l.width);
  return l;
}

std::string JoinLine(const Line& ln) {
  std::string s;
  for (auto& p : ln.pieces) s += p.text;
  return s;
}

}  // namespace

// The identity of a request in the image cache. A new TextRequest field that affects the pixels
// must be added here, or differing requests would share an image. The colour goes in without its
// alpha, so a fading label keeps using one image.
std::string TextRequest::Key() const {
  std::string k = text;
  k += '\x1f';
  k += Concat(rich, '|', pixelSize, '|', static_cast<int>(style), '|', wrapWidth, '|', maxHeight, '|',
              static_cast<int>(alignment), '|', lineSpacing, '|', pixelsPerUnit, '|', PackARGBOpaque(color));
  return k;
}

// Lays the text out afresh on each call, without drawing or using the image cache.
Vector2 MeasureText(const TextRequest& r) {
  Layout l = DoLayout(r);
  return {l.width, l.height};
}

std::vector<std::string> WrapLines(const TextRequest& r) {
  Layout l = DoLayout(r);
  std::vector<std::string> out;
  for (auto& ln : l.lines) out.push_back(JoinLine(ln));
  return out;
}

// ---- rasterising ------------------------------------------------------------------------

namespace {

int HorizontalAlign(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 1;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return 2;
    default: return 0;
  }
}

// Copies a glyph surface in, keeping the more opaque pixel where pieces
// overlap (no dark fringes from blending onto transparent black).
void Composite(std::vector<uint32_t>& dst, int dw, int dh, SDL_Surface* src, int ox, int oy) {
  // In this format each pixel is one 32-bit value with alpha in the top byte, which the comparison
  // below depends on. The copy is freed here; src stays with the caller.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!s) return;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    int ty = oy + y;
    if (ty < 0 || ty >= dh) continue;
    // The pitch is in bytes and may exceed the visible row, so rows are stepped by bytes before
    // the cast.
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      int tx = ox + x;
      if (tx < 0 || tx >= dw) continue;
      uint32_t p = row[x];
      uint32_t& d = dst[static_cast<size_t>(ty) * static_cast<size_t>(dw) + static_cast<size_t>(tx)];
      if ((p >> 24) > (d >> 24)) d = p;
    }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
}

SDL_Color ToSdl(Color c) {
  // Clamping first keeps values above 1 from wrapping round in eight bits; 0.5 becomes 128.
  auto q = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

// Draws the layout into a transparent buffer and makes a texture from it. The size is set even
// when the texture stays empty, as with text made of spaces only.
TextImage Rasterise(const TextRequest& r) {
  TextImage out;
  Layout l = DoLayout(r);
  out.size = {l.width, l.height};
  // Glyphs may reach past their advance (italics, kerning inside a piece):
  // a margin on the right keeps the last letter whole. Alignment uses the
  // laid-out size, not the picture's.
  int margin = std::max(2, r.pixelSize / 6);
  int w = static_cast<int>(l.width) + margin, h = static_cast<int>(std::ceil(l.height));
  // Tests the laid-out width, since w includes the margin and is above 0 even for empty text.
  if (l.width <= 0 || h <= 0) return out;
  std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  int align = HorizontalAlign(r.alignment);
  float y = 0;
  bool any = false;
  for (auto& ln : l.lines) {
    // Lines align within the widest line, not the label's rect: a line of 60 in a block of 100
    // starts at 20 when centred. The caller places the block itself.
    float x0 = align == 0 ? 0 : align == 1 ? (l.width - ln.width) / 2 : (l.width - ln.width);
    // Neighbouring pieces of one style render together (kerning, fewer calls).
    for (size_t i = 0; i < ln.pieces.size();) {
      size_t j = i;
      std::string s;
      while (j < ln.pieces.size() && ln.pieces[j].run == ln.pieces[i].run) s += ln.pieces[j++].text;
      const StyledRun& run = l.runs[ln.pieces[i].run];
      TTF_Font* f = FontFor(r, l, ln.pieces[i].run);
      // Blank stretches need no surface; their advance is already in the x of later pieces.
      if (f && s.find_first_not_of(" \t") != std::string::npos) {
        // A tag's colour keeps its own alpha, while untagged text is drawn opaque and gets the
        // label's alpha when the image is painted.
        Color c = run.colored ? run.color : r.color.WithAlpha(1);
        SDL_Surface* glyphs = F().libs->renderUtf8Blended(f, s.c_str(), ToSdl(c));
        if (glyphs) {
          // Sizes on one line share a baseline. With a line ascent of 40, a font whose ascent is
          // 20 has its surface placed 20 pixels lower than the tallest one.
          int baseline = static_cast<int>(std::lround(y + ln.ascent));
          Composite(px, w, h, glyphs, static_cast<int>(std::lround(x0 + ln.pieces[i].x)), baseline - F().libs->fontAscent(f));
          SDL_FreeSurface(glyphs);
          any = true;
        }
      }
      i = j;
    }
    y += ln.height;
  }
  if (any) out.texture = Texture::FromPixels(w, h, px.data());
  return out;
}

}  // namespace

// Looks the request up by key and rasterises on a miss. Results without a texture are cached too,
// so blank text isn't laid out again on each draw.
TextImage RenderText(const TextRequest& r) {
  static std::unordered_map<std::string, TextImage> cache;
  std::string key = r.Key();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // The whole cache is dropped once it holds more than 512 images, which bounds it when texts or
  // sizes keep changing; images in use are rebuilt at their next draw.
  if (cache.size() > 512) cache.clear();
  TextImage img = Rasterise(r);
  cache[key] = img;
  return img;
}

}  // namespace eng::ui_detail

#include "automation/generator.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace automation {

using nlohmann::ordered_json;

namespace {

// The same seed, the same numbers, on every machine.
struct Dice {
  uint32_t s;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>((s >> 8) & 0xffffff) / static_cast<float>(0x1000000);
  }
  float In(float lo, float hi) { return lo + (hi - lo) * Next(); }
  int Whole(int lo, int hi) { return lo + static_cast<int>(Next() * static_cast<float>(hi - lo + 1)) % (hi - lo + 1); }
};

double Cm(float v) { return std::round(v * 100.0) / 100.0; }

constexpr float kFloorTop = -6;
// An enemy on a ledge keeps its head below the HUD's buttons and money panel.
constexpr float kHighestLedge = 2.5f;

struct Layout {
  ordered_json walls = ordered_json::array(), boxes = ordered_json::array(), enemies = ordered_json::array(),
               props = ordered_json::array();

  void Wall(float x, float y, float w, float h, const char* look) {
    walls.push_back({{"x", Cm(x)}, {"y", Cm(y)}, {"w", Cm(w)}, {"h", Cm(h)}, {"look", look}});
  }
  // A wall standing on the floor, `height` tall.
  void Post(float x, float height, float thick, const char* look) { Wall(x, kFloorTop + height / 2, thick, height, look); }
  void Ledge(float x, float top, float w) { Wall(x, top - 0.15f, w, 0.3f, "brick"); }
  void Enemy(float x, float y) { enemies.push_back({{"x", Cm(x)}, {"y", Cm(y)}}); }
  void Box(const char* tag, float x, float bottom, float size) {
    boxes.push_back({{"tag", tag}, {"x", Cm(x)}, {"y", Cm(bottom + size / 2)}, {"w", Cm(size)}, {"h", Cm(size)}});
  }
  void Bomb(float x, float y) { props.push_back({{"template", "Bomb"}, {"x", Cm(x)}, {"y", Cm(y)}}); }
};

// A bank shot: a wall from the floor hides the enemies; the ceiling or a
// shelf sends the bullet down behind it.
void Corridor(Layout& l, Dice& d) {
  float wall = d.In(-2, 3);
  l.Post(wall, d.In(6.5f, 10), 0.4f, "concrete");
  float x = d.In(wall + 3, 11.5f);
  l.Enemy(x, kFloorTop);
  if (d.Next() < 0.5f) l.Enemy(std::min(12.5f, x + d.In(1.2f, 2.5f)), kFloorTop);
  if (d.Next() < 0.5f) l.Ledge(d.In(-6, -3), d.In(2.5f, 4.5f), d.In(2, 3.5f));
}

// Crates between the shooter and the enemies: break through, or go round.
void Cover(Layout& l, Dice& d) {
  float x = d.In(1, 6);
  int high = d.Whole(2, 4);
  for (int i = 0; i < high; ++i) l.Box("CanDestroyBox", x, kFloorTop + static_cast<float>(i), 1);
  l.Ledge(x, kFloorTop + static_cast<float>(high) + d.In(1.5f, 3), d.In(1.5f, 3));
  float e = x + d.In(2, 4);
  l.Enemy(e, kFloorTop);
  if (d.Next() < 0.6f) l.Enemy(std::min(12.5f, e + d.In(1.3f, 3)), kFloorTop);
}

// A tower of boxes beside the enemies, a low wall in front of them: push
// the tower over onto them.
void Tower(Layout& l, Dice& d) {
  float x = d.In(3, 7);
  int high = d.Whole(3, 5);
  float size = d.In(0.8f, 1);
  for (int i = 0; i < high; ++i) l.Box("Box", x, kFloorTop + static_cast<float>(i) * size, size);
  l.Post(x - d.In(1.5f, 2.5f), d.In(1.6f, 2.4f), 0.4f, "concrete");
  l.Enemy(x + d.In(1.3f, 2), kFloorTop);
  if (d.Next() < 0.5f) l.Enemy(x + d.In(2.6f, 3.4f), kFloorTop);
}

// Enemies on ledges at different heights.
void Ledges(Layout& l, Dice& d) {
  int n = d.Whole(2, 3);
  for (int i = 0; i < n; ++i) {
    float x = d.In(-1, 11), top = d.In(-3, kHighestLedge);
    float w = d.In(2, 3.5f);
    l.Ledge(x, top, w);
    l.Enemy(x + d.In(-w / 4, w / 4), top);
  }
  if (d.Next() < 0.5f) l.Post(d.In(-4, 0), d.In(2, 4), 0.4f, "concrete");
}

// A group behind a wall, a bomb on the wall beside them.
void Bombs(Layout& l, Dice& d) {
  float wall = d.In(2, 6), height = d.In(2.6f, 3.6f);
  l.Post(wall, height, 0.6f, "concrete");
  l.Bomb(wall, kFloorTop + height + 0.33f);
  int n = d.Whole(2, 3);
  float x = wall + d.In(1.2f, 2);
  for (int i = 0; i < n; ++i, x += d.In(1, 1.6f)) l.Enemy(std::min(12.5f, x), kFloorTop);
}

void LedgesAndCover(Layout& l, Dice& d) {
  Cover(l, d);
  float top = d.In(0, kHighestLedge), x = d.In(-2, 2);
  l.Ledge(x, top, d.In(2, 3));
  l.Enemy(x, top);
}

}  // namespace

const char* ArchetypeName(Archetype a) {
  switch (a) {
    case Archetype::Corridor: return "corridor";
    case Archetype::Cover: return "cover";
    case Archetype::Tower: return "tower";
    case Archetype::Ledges: return "ledges";
    case Archetype::Bomb: return "bomb";
    case Archetype::LedgesAndCover: return "ledges and cover";
  }
  return "?";
}

std::vector<Archetype> ChapterPlan(int levels) {
  // The chapter's idea (enemies up high) alone first; then one archetype
  // after another, the mixes late, a plain one after each mix.
  static const Archetype order[] = {Archetype::Ledges,  Archetype::Corridor, Archetype::Cover,          Archetype::Ledges,
                                    Archetype::Bomb,    Archetype::Tower,    Archetype::Corridor,       Archetype::LedgesAndCover,
                                    Archetype::Cover,   Archetype::Ledges,   Archetype::Bomb,           Archetype::LedgesAndCover,
                                    Archetype::Corridor, Archetype::Tower,   Archetype::LedgesAndCover, Archetype::Ledges};
  std::vector<Archetype> plan;
  for (int i = 0; i < levels; ++i) plan.push_back(order[i % 16]);
  return plan;
}

std::string GenerateLayout(Archetype a, uint32_t seed, const std::string& theme, const std::string& name) {
  Dice d{seed * 2654435761u + 12345u};
  Layout l;
  l.walls.push_back({{"id", "floor"}, {"x", 0}, {"y", -7.1}, {"w", 28.5}, {"h", 2.2}, {"look", "ground"}});
  l.walls.push_back({{"id", "left"}, {"x", -14.1}, {"y", 0.5}, {"w", 0.3}, {"h", 14.7}, {"look", "concrete"}});
  l.walls.push_back({{"id", "right"}, {"x", 14.1}, {"y", 0.5}, {"w", 0.3}, {"h", 14.7}, {"look", "concrete"}});
  l.walls.push_back({{"id", "ceiling"}, {"x", 0}, {"y", 7.85}, {"w", 28.5}, {"h", 0.3}, {"look", "concrete"}});
  switch (a) {
    case Archetype::Corridor: Corridor(l, d); break;
    case Archetype::Cover: Cover(l, d); break;
    case Archetype::Tower: Tower(l, d); break;
    case Archetype::Ledges: Ledges(l, d); break;
    case Archetype::Bomb: Bombs(l, d); break;
    case Archetype::LedgesAndCover: LedgesAndCover(l, d); break;
  }
  // One object a line, as the hand-made levels are written.
  auto list = [](const char* key, const ordered_json& items) {
    std::string s = std::string("  \"") + key + "\": [";
    for (size_t i = 0; i < items.size(); ++i) s += std::string(i ? ",\n" : "\n") + "    " + items[i].dump();
    return s + "\n  ]";
  };
  std::string text = "{\n  \"format\": 1,\n  \"name\": " + ordered_json(name).dump() + ",\n  \"shots\": 5,\n  \"theme\": " +
                     ordered_json(theme).dump() + ",\n  \"player\": {\"x\": -11, \"y\": -6},\n" + list("walls", l.walls);
  if (!l.boxes.empty()) text += ",\n" + list("boxes", l.boxes);
  text += ",\n" + list("enemies", l.enemies);
  if (!l.props.empty()) text += ",\n" + list("props", l.props);
  return text + "\n}\n";
}

}  // namespace automation

#pragma once
// Candidate layouts drawn from the level guide's archetypes with seeded
// variation: bank shots in a corridor, cover of crates and walls, towers to
// topple, enemies on ledges, bombs beside a group, and mixes of two. The
// solver keeps a candidate only when it is stable, fair and on the
// chapter's curve.
#include <cstdint>
#include <string>
#include <vector>

namespace automation {

enum class Archetype { Corridor, Cover, Tower, Ledges, Bomb, LedgesAndCover };

const char* ArchetypeName(Archetype a);
// The order a chapter's archetypes come in: the chapter's idea alone first,
// then mixes, a breather after each hard one.
std::vector<Archetype> ChapterPlan(int levels);

// A level file's text (Classic: walls, boxes, enemies, props) of the
// archetype, varied by `seed`; the same arguments give the same text.
std::string GenerateLayout(Archetype a, uint32_t seed, const std::string& theme, const std::string& name);

// What a kept candidate must show, by the guide: three stars within reach,
// the narrowest aim window at least `minWindow`, a first-shot winning share
// within [minShare, maxShare], stable.
struct CurveRules {
  float minWindow = 1.0f;
  double minShare = 0.005, maxShare = 0.2;
  int slack = 3;  // shots over the fewest: the budget
};

}  // namespace automation

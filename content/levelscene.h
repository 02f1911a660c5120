#pragma once
#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/math/color.h"

// The level scene (build index 1); the menu (index 0) is in menuscene.h.
namespace content {

// Sets the game's physics layers and registers its templates and both
// scenes with the engine. The app calls this once at start-up, before the
// first scene loads.
void RegisterGameScenes();
// Scene 1 alone, for a menu that registers its own scene 0.
void RegisterLevelScene();
void BuildLevelScene();
// The scenes' "MainCamera": orthographic, 8 units tall from the centre, at
// z = -10, its background a gradient from `bottom` up to `top`.
void CreateMainCamera(eng::Color bottom, eng::Color top);

// `ricochet --mode Classic --level 3`: selects the level the way the menu
// does (the mode's selected-level key, then "SelectedMode", saved) and loads
// the level scene. False, with `error` set, for an unknown mode or a level
// that has no file ("Classic has levels 1–16").
bool PlayLevel(const std::string& mode, int level, std::string* error = nullptr);

// The chapter intro's pictures, one per chapter row (17 each).
const std::vector<eng::Prefab>& ChapterRightImageTemplates();
const std::vector<eng::Prefab>& ChapterCityImageTemplates();

}  // namespace content

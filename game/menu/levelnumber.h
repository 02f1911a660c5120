#pragma once
#include "engine/core/component.h"
#include "engine/ui/text.h"

// Labels a level scene with its number: the localized "Level " and the
// scene's build index, counted again from 1 past the first 32 scenes.
class LevelNumber : public eng::Behaviour {
  ENG_COMPONENT(LevelNumber)

 public:
  eng::Ref<eng::Text> levelNumber;

  void Start() override;
  // The number shown for the scene at build index `buildIndex`.
  static int NumberOf(int buildIndex) { return buildIndex >= 33 ? buildIndex - 32 : buildIndex; }
};

#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/ui/image.h"

// One row of shot icons on the HUD. Shots are used from the end of the row:
// the first shot greys the last visible icon.
class IconHandler : public eng::Behaviour {
  ENG_COMPONENT(IconHandler)

 public:
  std::vector<eng::Ref<eng::Image>> icons;
  eng::Color usedColor = eng::Color(0.35f, 0.35f, 0.35f, 0.6f);
  // Each icon's tint as first seen, so a reload can give it back.
  std::vector<eng::Color> originalColors;
  int32_t maxNumberOfShoot = 0;

  void Start() override;

  void SetMaxNumberOfShoot(int maxShoot);
  void UseShot(int shotNumber);
  void PlusShot(int shotNumber);
  void ResetIcons();
  // Gives icon i its recorded colour (no-op before the colours are recorded).
  void RestoreIcon(int i);

  // Icons currently tinted as used (for state dumps and tests).
  int UsedCount() const;

 private:
  bool recorded_ = false;
  void RecordColors();
};

/*
 * Shows the remaining shots as a row of icons, hiding those beyond the level's maximum and tinting
 * the used ones. The colours must be recorded before the first tint, because restoring an icon
 * copies from that record.
 */
#include "game/level/iconhandler.h"

#include "engine/core/gameobject.h"
#include "engine/reflection/typeregistry.h"

void IconHandler::RecordColors() {
  // Recording again after a shot would store the used tint as the original colour.
  if (recorded_) return;
  recorded_ = true;
  originalColors.clear();
  // A missing icon still takes a slot, so both lists keep the same indexes.
  for (auto& icon : icons) originalColors.push_back(icon ? icon->color : eng::Color::white());
}

void IconHandler::Start() { RecordColors(); }

void IconHandler::SetMaxNumberOfShoot(int maxShoot) {
  maxNumberOfShoot = maxShoot;
  for (int i = 0; i < static_cast<int>(icons.size()); ++i)
    if (icons[i]) icons[i]->gameObject()->SetActive(i < maxNumberOfShoot);
}

void IconHandler::UseShot(int shotNumber) {
  if (shotNumber < 1 || shotNumber > maxNumberOfShoot) return;
  // Shots count from 1 and icons from 0: with 5 shots, the first greys index 4 and the fifth index
  // 0.
  int i = maxNumberOfShoot - shotNumber;
  if (i < static_cast<int>(icons.size()) && icons[i]) icons[i]->color = usedColor;
}

// Undoes UseShot when given the used count left afterwards: with 5 shots, UseShot(3) greys index
// 2, and PlusShot(2) restores 5 - 2 - 1 = 2.
void IconHandler::PlusShot(int shotNumber) {
  if (shotNumber < 0 || shotNumber >= maxNumberOfShoot) return;
  RestoreIcon(maxNumberOfShoot - shotNumber - 1);
}

void IconHandler::RestoreIcon(int i) {
  if (i < 0 || i >= static_cast<int>(icons.size()) || !icons[i]) return;
  if (i < static_cast<int>(originalColors.size())) icons[i]->color = originalColors[i];
}

void IconHandler::ResetIcons() {
  // A row switched on in this very frame has not run Start yet; its icons
  // still show their original colours, so record them now.
  RecordColors();
  for (int i = 0; i < static_cast<int>(icons.size()); ++i) {
    RestoreIcon(i);
    if (icons[i]) icons[i]->gameObject()->SetActive(i < maxNumberOfShoot);
  }
}

// Hidden icons are left out even when they still carry the used tint.
int IconHandler::UsedCount() const {
  int n = 0;
  for (int i = 0; i < static_cast<int>(icons.size()); ++i)
    if (icons[i] && icons[i]->gameObject()->activeSelf() && icons[i]->color == usedColor) ++n;
  return n;
}

ENG_REGISTER(Game, "", IconHandler, eng::Behaviour) {
  t.Field("maxNumberOfShoot", &IconHandler::maxNumberOfShoot)
      .Property("iconCount", [](const IconHandler& h) { return static_cast<int32_t>(h.icons.size()); })
      .Property("usedIcons", [](const IconHandler& h) { return static_cast<int32_t>(h.UsedCount()); })
      .Method("ResetIcons", &IconHandler::ResetIcons);
}

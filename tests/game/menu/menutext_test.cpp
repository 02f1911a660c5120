// Every text of the menu fits the box it is laid out in, in both languages:
// a label that wraps or runs past its button reads as broken.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/core/findobjects.h"
#include "engine/core/recttransform.h"
#include "engine/ui/canvas.h"
#include "game/localization/languageselector.h"
#include "tests/game/menu/menu_rig.h"

using menurig::Menu;

namespace {

std::string Overflowing() {
  std::ostringstream out;
  for (eng::Text* t : eng::FindObjectsOfType<eng::Text>()) {
    if (t->text().empty()) continue;
    eng::Rect box = eng::Canvas::RectOf(static_cast<eng::RectTransform*>(t->transform()));
    eng::Vector2 need = t->preferredSize();
    if (need.y > t->fontSize * 1.6f * (1 + std::count(t->text().begin(), t->text().end(), '\n')) || need.x > box.width + 1)
      out << " '" << t->text() << "' needs " << need.x << "x" << need.y << " in " << box.width << "x" << box.height << ";";
  }
  return out.str();
}

TEST(MenuText, EveryLabelFitsItsBoxInBothLanguages) {
  const MLanguage before = LanguageSelector::startupLanguage;
  for (MLanguage lang : {MLanguage::EN, MLanguage::CN}) {
    ApplyStartupLanguage(lang);
    Menu m;
    UIManager* ui = m.Open();
    EXPECT_EQ(Overflowing(), "") << "map view";
    ui->TurnOnShopPanel();
    m.h.Step();
    EXPECT_EQ(Overflowing(), "") << "shop";
    ui->TurnOffShopPanel();
    ui->TurnOnSettingPanel();
    m.h.Step();
    EXPECT_EQ(Overflowing(), "") << "settings";
  }
  ApplyStartupLanguage(before);
}

}  // namespace

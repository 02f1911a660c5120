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

// A level-select panel's title is drawn between its Back button and the
// star and money balances, which the menu keeps on top of every panel.
TEST(MenuText, LevelPanelTitlesClearBackAndTheBalances) {
  const MLanguage before = LanguageSelector::startupLanguage;
  auto rectOf = [](const eng::GameObject* go) {
    return eng::Canvas::RectOf(static_cast<const eng::RectTransform*>(go->transform()));
  };
  for (MLanguage lang : {MLanguage::EN, MLanguage::CN}) {
    ApplyStartupLanguage(lang);
    Menu m;
    m.Open();
    const float stars = rectOf(eng::GameObject::Find("TotalStars")).x;
    for (const char* mode : {"Classic", "Hostage", "Nade", "FriendlyFire"}) {
      eng::GameObject* panel = Menu::Find(std::string("Canvas/") + mode + "LevelPanel");
      ASSERT_TRUE(panel) << mode;
      eng::Text* title = panel->transform()->Find("Title")->gameObject()->GetComponent<eng::Text>();
      const eng::Rect slot = rectOf(title->gameObject());
      const float width = title->preferredSize().x, left = slot.x + (slot.width - width) / 2;
      const eng::Rect back = rectOf(panel->transform()->Find("BackButton")->gameObject());
      EXPECT_GE(left, back.x + back.width) << mode << ": the title runs under Back";
      EXPECT_LE(left + width, stars) << mode << ": the title runs under the star balance";
    }
  }
  ApplyStartupLanguage(before);
}

// The star and money counters keep their largest numbers inside their pills
// and clear of their icons (the label is centred in its slot).
TEST(MenuText, CountersFitTheirPills) {
  Menu m;
  m.Open();
  for (auto [name, widest] : {std::pair{"TotalStars", "1008/1008"}, {"Money", "999999"}}) {
    eng::GameObject* pill = eng::GameObject::Find(name);
    ASSERT_TRUE(pill) << name;
    eng::Text* label = pill->GetComponentInChildren<eng::Text>();
    label->SetText(widest);
    eng::Rect box = eng::Canvas::RectOf(static_cast<eng::RectTransform*>(pill->transform()));
    eng::Rect at = eng::Canvas::RectOf(static_cast<eng::RectTransform*>(label->transform()));
    eng::Rect icon = eng::Canvas::RectOf(static_cast<eng::RectTransform*>(pill->transform()->Find("Icon")));
    const float width = label->preferredSize().x, left = at.x + (at.width - width) / 2;
    EXPECT_LE(left + width, box.x + box.width - 20) << name << " runs past its pill's round end";
    EXPECT_GE(left, icon.x + icon.width) << name << " runs over its icon";
  }
}

// The balances stay on top of every panel, so a card opened over the map
// view must end below them, or the pills cut into its corner.
TEST(MenuText, CardsOverTheMapEndBelowTheBalances) {
  auto rectOf = [](const eng::GameObject* go) {
    return eng::Canvas::RectOf(static_cast<const eng::RectTransform*>(go->transform()));
  };
  auto meets = [](const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  Menu m;
  UIManager* ui = m.Open();
  ui->TurnOnSettingPanel();
  m.h.Step();
  eng::GameObject* del = Menu::Find("Canvas/SettingPanel/Card/DeleteAccount");
  ASSERT_TRUE(del);
  del->GetComponent<eng::Button>()->onClick.Invoke();
  m.h.Step();
  int cards = 0;
  for (eng::RectTransform* t : eng::FindObjectsOfType<eng::RectTransform>()) {
    if (t->gameObject()->name() != "Card" || !t->gameObject()->activeInHierarchy()) continue;
    ++cards;
    const eng::Rect card = rectOf(t->gameObject());
    for (const char* balance : {"TotalStars", "Money"}) {
      const eng::Rect pill = rectOf(eng::GameObject::Find(balance));
      EXPECT_FALSE(meets(card, pill)) << t->parent()->gameObject()->name() << "'s card (top " << card.y + card.height
                                      << ") runs under " << balance << " (bottom " << pill.y << ")";
    }
  }
  EXPECT_GE(cards, 2) << "the settings card and the delete question";
}

}  // namespace

#include "content/levelhint.h"

#include "content/art/stock.h"
#include "content/levelsceneparts.h"
#include "content/uikit.h"
#include "engine/core/findobjects.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/spriterenderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvasgroup.h"
#include "game/ads/admanager.h"
#include "game/ads/commontoast.h"
#include "game/economy/economymanager.h"
#include "game/level/gamemanager.h"
#include "game/weapons/laser.h"

using namespace eng;

namespace content {

void ShotHint::BuyHint() {
  EconomyManager* money = EconomyManager::Instance.get();
  if (!money || money->GetCurrentMoney() < kPrice) {
    CommonToast::Toast(uikit::L("Not enough money"));
    return;
  }
  money->IncreaseMoney(-kPrice);
  Reveal();
}

void ShotHint::WatchForHint() {
  Ref<ShotHint> self = this;
  ADManager::ShowAD(ADManager::ADName::DoubleAwardVideo, [self] {
    if (self) self->Reveal();
  }, false, uikit::L("Hint"));
}

void ShotHint::Reveal() { shownFor_ = FindObjectOfType<LevelInfo>(); }

void ShotHint::Hide() {
  shownFor_.Reset();
  if (line) line->SetEnabled(false);
  if (marker) marker->SetActive(false);
}

// Where the laser sight will begin once the arm points at the aim: the gun's
// sight point turned about the shoulder onto the line to the aim, and the
// sight's own step beyond it. The hint then meets the sight the player sees
// while aiming, instead of starting inside the player's body.
static Vector2 SightStart(GameObject& arm, Vector2 aim) {
  const Vector3 pivot3 = arm.transform()->position();
  const Vector2 pivot{pivot3.x, pivot3.y};
  const Vector2 along = (aim - pivot).normalized();
  // The weapon in hand's sight: the others are switched off.
  float reach = 0;
  if (Laser* sight = arm.GetComponentInChildren<Laser>(); sight && sight->laserPos) {
    const Vector3 p = sight->laserPos->position();
    reach = (Vector2(p.x, p.y) - pivot).magnitude() + Laser::kStartOffset;
  }
  if (reach >= (aim - pivot).magnitude()) return pivot;
  return pivot + along * reach;
}

void ShotHint::LateUpdate() {
  if (!shownFor_) return Hide();
  GameManager* gm = GameManager::Instance.get();
  LevelInfo* info = FindObjectOfType<LevelInfo>();
  GameObject* arm = GameObject::FindWithTag("ArmWithGun");
  // Another try (a restart builds the level again) or the end of this one.
  if (!gm || info != shownFor_.get() || gm->hasWon || gm->hasLost || !arm) return Hide();
  const auto next = static_cast<size_t>(gm->useNumberOfShoot);
  if (next >= info->solution.size()) return Hide();
  aim_ = info->solution[next];
  if (line) {
    const Vector2 from = SightStart(*arm, aim_);
    line->SetEnabled(true);
    line->SetPositions({{from.x, from.y, 0}, {aim_.x, aim_.y, 0}});
  }
  if (marker) {
    marker->SetActive(true);
    marker->transform()->SetPosition({aim_.x, aim_.y, 0});
  }
}

void BuildShotHint(LevelSceneParts& s) {
  using namespace uikit;
  GameObject* go = GameObject::Create("ShotHint");
  auto* hint = go->AddComponent<ShotHint>();
  auto* line = go->AddComponent<LineRenderer>();
  line->startWidth = line->endWidth = 0.07f;
  line->startColor = Color(1, 1, 1, 0.55f);
  line->endColor = Color(1, 1, 1, 0.2f);
  line->roundCaps = true;
  line->sortingOrder = 19;
  line->SetSortingLayerName("Foreground");
  line->SetPositionCount(2);
  line->SetEnabled(false);
  hint->line = line;
  GameObject* marker = GameObject::Create("HintMarker", go->transform());
  auto* sr = marker->AddComponent<SpriteRenderer>(art::Get("circle"));
  sr->size = {0.45f, 0.45f};
  sr->color = Color(1, 1, 1, 0.45f);
  sr->SetSortingLayerName("Foreground");
  marker->SetActive(false);
  hint->marker = marker;

  // Below the play area, on the ground band in the left corner.
  Transform* ht = s.hud.group->transform();
  Button* video = MakeButton("HintVideoButton", ht, {0, 0}, {170, 80}, {100, 50}, L("Hint") + " ▶", kPurple, 34);
  Button* buy = MakeButton("HintBuyButton", ht, {0, 0}, {170, 80}, {285, 50}, L("Hint") + " " + std::to_string(ShotHint::kPrice),
                           kOrange, 34);
  video->onClick.AddPersistentListener(hint, &ShotHint::WatchForHint);
  buy->onClick.AddPersistentListener(hint, &ShotHint::BuyHint);
}

}  // namespace content

ENG_REGISTER(Game, "content", content::ShotHint, eng::Behaviour) {
  t.Property("shown", [](const content::ShotHint& h) { return h.shown(); })
      .Property("aimX", [](const content::ShotHint& h) { return h.aim().x; })
      .Property("aimY", [](const content::ShotHint& h) { return h.aim().y; })
      .Method("Reveal", &content::ShotHint::Reveal)
      .Method("BuyHint", &content::ShotHint::BuyHint)
      .Method("WatchForHint", &content::ShotHint::WatchForHint);
}

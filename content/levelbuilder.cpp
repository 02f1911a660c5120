#include "content/levelbuilder.h"

#include <algorithm>
#include <map>

#include "content/backdrops.h"
#include "content/levelinfo.h"
#include "content/templates.h"
#include "content/templates/registry.h"
#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/core/resources.h"
#include "engine/physics/physics.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/spriterenderer.h"
#include "game/level/physicslayers.h"
#include "game/weapons/bazooka.h"
#include "game/weapons/thrownade.h"

using namespace eng;

namespace content {

namespace {

void ApplyParam(GameObject* prop, const std::string& key, const Value& value) {
  auto dot = key.find('.');
  const TypeInfo* type = TypeRegistry::Get().Find(key.substr(0, dot));
  for (auto& c : prop->GetComponentsInChildren<Component>(true)) {
    if (TypeRegistry::Get().TypeOf(c) != type) continue;
    if (!TypeRegistry::Get().SetField(c, key.substr(dot + 1), value))
      Debug::LogWarning("Level prop " + prop->name() + ": " + key + " was not set");
    return;
  }
  Debug::LogWarning("Level prop " + prop->name() + " has no " + key.substr(0, dot));
}

// The level's own rockets and grenades, set before the weapons wake, so they
// count them in from the start.
void GiveStock(GameObject* player, int rockets, int grenades) {
  Transform* arm = player->transform()->Find("ArmWithGun");
  if (!arm) return;
  if (Transform* gun = arm->Find("Gun (1)"))
    if (auto* bazooka = gun->gameObject()->GetComponent<Bazooka>()) bazooka->levelAmmo = rockets;
  if (Transform* nade = arm->Find("Nade"))
    if (auto* thrower = nade->gameObject()->GetComponent<ThrowNade>()) thrower->levelNades = grenades;
}

}  // namespace

GameObject* BuildLevel(const levelfile::LevelData& d) {
  Staging staging;
  GameObject* root = GameObject::Create(d.name.empty() ? "Level" : "Level " + d.name);
  auto* info = root->AddComponent<LevelInfo>();
  info->path = d.path;
  info->levelName = d.name;
  info->theme = d.theme;
  info->shots = d.shots;
  info->solution = d.solution;
  info->solutionWeapons = d.solutionWeapons;
  info->player = d.player;
  Transform* t = root->transform();

  BuildBackdrop(t, d.theme);

  auto* area = GameObject::Create("FireArea", t);
  area->SetTag("CanFire");
  area->SetLayer(PhysicsLayers::FireArea);
  area->transform()->SetPosition({d.fireCenter.x, d.fireCenter.y, 0});
  area->AddComponent<BoxCollider2D>(d.fireSize)->SetIsTrigger(true);

  std::map<std::string, GameObject*> byId;
  for (const auto& w : d.walls) {
    GameObject* go = BuildWall(t, w, d.theme);
    if (!w.id.empty()) byId[w.id] = go;
  }
  for (const auto& b : d.boxes) {
    GameObject* go = BuildBox(t, b, d.theme);
    if (!b.id.empty()) byId[b.id] = go;
  }
  for (const auto& e : d.enemies) {
    GameObject* go = BuildEnemy(t, e);
    if (!e.id.empty()) byId[e.id] = go;
  }
  for (const auto& h : d.hostages) {
    GameObject* go = BuildHostage(t, h);
    if (!h.id.empty()) byId[h.id] = go;
  }
  std::vector<std::pair<GameObject*, const levelfile::Prop*>> props;
  for (const auto& p : d.props) {
    const templates::Template* entry = templates::Find(p.templateName);
    GameObject* go = entry && entry->build ? entry->build(p) : nullptr;
    if (!go) continue;  // checked when the file was read; a builder may still decline
    go->transform()->SetParent(t, false);
    go->transform()->SetPosition({p.pos.x, p.pos.y, 0});
    go->transform()->SetEulerAngles({0, 0, p.angle});
    for (auto& [key, value] : p.params) ApplyParam(go, key, value);
    if (!p.id.empty()) byId[p.id] = go;
    props.emplace_back(go, &p);
  }
  for (auto& [go, p] : props) {
    const templates::Template* entry = templates::Find(p->templateName);
    for (auto& [name, id] : p->refs) {
      // Every id was known when the file was read, but the prop holding it
      // may not have been built.
      auto target = byId.find(id);
      if (target == byId.end()) {
        Debug::LogWarning("Level prop " + go->name() + ": " + name + " names \"" + id + "\", which was not built");
        continue;
      }
      if (entry->bind) entry->bind(go, name, target->second);
    }
  }
  // The shooter last, so it is drawn over the walls it stands by.
  GameObject* player = BuildPlayer(t, d.player, d.playerFacingLeft, d.mode == GameMode::Nade);
  GiveStock(player, d.givenRockets, d.givenGrenades);
  return root;
}

Prefab LevelTemplate(std::shared_ptr<const levelfile::LevelData> data) {
  std::string name = data->path;
  return Prefab(name, [data] { return BuildLevel(*data); });
}

namespace {

ModeLevels ReadModeLevels(GameMode mode) {
  ModeLevels out;
  int n = levelfile::CountLevels(mode);
  for (int i = 1; i <= n; ++i) {
    auto data = levelfile::Load(mode, i);
    if (data) {
      auto shared = std::make_shared<const levelfile::LevelData>(std::move(*data));
      out.templates.push_back(LevelTemplate(shared));
      out.shots.push_back(shared->shots);
      out.data.push_back(shared);
    } else {
      out.templates.emplace_back(levelfile::ResourcePath(mode, i), [] { return nullptr; });
      out.shots.push_back(0);
      out.data.push_back(nullptr);
    }
  }
  return out;
}

// Every level scene lists every level of every mode, and the level checks
// build hundreds of level scenes: a mode's levels are read again only when
// something in its folder (or a text registered in code) has changed.
struct KeptLevels {
  levelfile::FolderMark mark;
  ModeLevels levels;
};

}  // namespace

const ModeLevels& LoadModeLevels(GameMode mode) {
  static std::map<GameMode, KeptLevels> kept;
  KeptLevels& k = kept[mode];
  if (k.mark.Current()) return k.levels;
  k.mark.Renew(mode);
  k.levels = ReadModeLevels(mode);
  // A bad file is read, and reported, again at every load until it is mended.
  if (std::find(k.levels.data.begin(), k.levels.data.end(), nullptr) != k.levels.data.end()) k.mark.Forget();
  return k.levels;
}

}  // namespace content

ENG_REGISTER(Game, "", LevelInfo, eng::Behaviour) {
  t.Field("path", &LevelInfo::path)
      .Field("levelName", &LevelInfo::levelName)
      .Field("theme", &LevelInfo::theme)
      .Field("shots", &LevelInfo::shots)
      .Field("player", &LevelInfo::player)
      .Property("solutionShots", [](const LevelInfo& l) { return static_cast<int32_t>(l.solution.size()); });
}

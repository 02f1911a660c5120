/*
 * Builds the level's walls and boxes in the colours and sprites of a theme. A wall takes one of
 * three forms, tried in this order: tile paths joined by a composite collider, a single outline,
 * or a plain box. The outline forms draw their own sprites from the same points they collide with,
 * while plain walls and boxes use stock art. Walls go on the Level layer and have no rigid body of
 * their own here; boxes go on the default layer with a body that is dynamic or kinematic.
 */
#include "content/templates.h"

#include <string>

#include "content/art/materials.h"
#include "content/art/stock.h"
#include "content/templates/parts.h"
#include "engine/core/gameobject.h"
#include "engine/physics/physics.h"
#include "engine/render/spriterenderer.h"
#include "game/level/physicslayers.h"
#include "game/props/fallbox.h"
#include "tools/debugdraw/compositetopolygonconverter.h"

using namespace eng;

namespace content {

namespace {

// Metal looks the same in every theme, so its name is not passed through ThemedName. An unknown
// look gives the theme's brick.
Sprite WallSprite(const std::string& look, const std::string& theme) {
  if (look == "concrete") return art::Get(art::ThemedName("wall_concrete", theme));
  if (look == "metal") return art::Get("wall_metal");
  if (look == "ground") return art::Get(art::ThemedName("ground", theme));
  if (look == "wood") return art::Get(art::ThemedName("box_wood", theme));
  return art::Get(art::ThemedName("wall_brick", theme));
}

// The point list must not be empty. An outline from (-2, -1) to (2, 3) gives a 4 by 4 box with its
// pivot at (0.5, 0.25), so the picture lies over the collider around the object's origin.
Sprite PolygonSprite(const std::string& name, const std::vector<Vector2>& pts, const std::string& look, const std::string& theme) {
  // Outline in the sprite's own box (bottom-left origin).
  float minX = pts[0].x, minY = pts[0].y, maxX = minX, maxY = minY;
  for (auto p : pts) minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  std::vector<Vector2> local;
  for (auto p : pts) local.push_back({p.x - minX, p.y - minY});
  const art::Materials& m = art::MaterialsOf(theme);
  // Metal is fixed and the rest comes from the theme, with brick again as the fallback, matching
  // WallSprite.
  Color fill = look == "metal"      ? Color::Hex(0x7d8a96)
               : look == "concrete" ? m.concrete
               : look == "wood"     ? m.wood
               : look == "ground"   ? m.soilTop
                                    : m.brick;
  // Kept above zero because the pivot divides by both sides.
  Vector2 size{std::max(0.01f, maxX - minX), std::max(0.01f, maxY - minY)};
  // The pivot is where the object's origin falls inside the box.
  Vector2 pivot{-minX / size.x, -minY / size.y};
  return Sprite::FromShapes(name, size, {Shape::Polygon(local, fill).Outlined(kInk, 0.05f)}, pivot);
}

// A wall built from tiles collides as the composite of their outline paths;
// the converter keeps the outline saved for rebuilding it as one polygon.
void BuildTiles(GameObject* wall, const levelfile::Wall& desc, const std::string& theme) {
  // Hands the tile collider's shape over to the composite added next, so the wall collides as one.
  wall->AddComponent<TilemapCollider2D>()->SetUsedByComposite(true);
  auto* composite = wall->AddComponent<CompositeCollider2D>(desc.paths);
  composite->SetGeometryType(CompositeCollider2D::GeometryType::Polygons);
  auto* converter = wall->AddComponent<CompositeToPolygonConverter>();
  converter->enablePrecisionFix = desc.precisionFix;
  converter->decimalPlaces = desc.decimalPlaces;
  for (const auto& saved : desc.savedPaths) converter->savedPaths.push_back({saved.points, saved.closed});
  // Each path gets its own child and sprite, since a polygon sprite holds one outline. The index
  // keeps the names apart: wall "Wall a" draws "Wall a 0", "Wall a 1" and so on.
  for (size_t i = 0; i < desc.paths.size(); ++i) {
    auto* piece = GameObject::Create("Tiles " + std::to_string(i), wall->transform());
    AddSprite(piece, PolygonSprite(wall->name() + " " + std::to_string(i), desc.paths[i], desc.look, theme), {}, 0);
  }
}

}  // namespace

// With paths present, both points and size are ignored; with points present, the size is.
GameObject* BuildWall(Transform* parent, const levelfile::Wall& desc, const std::string& theme) {
  Staging staging;
  GameObject* wall = GameObject::Create(desc.id.empty() ? "Wall" : "Wall " + desc.id, parent);
  wall->SetTag(desc.tag);
  wall->SetLayer(PhysicsLayers::Level);
  wall->transform()->SetPosition({desc.pos.x, desc.pos.y, 0});
  wall->transform()->SetEulerAngles({0, 0, desc.angle});
  if (!desc.paths.empty()) {
    BuildTiles(wall, desc, theme);
  } else if (!desc.points.empty()) {
    wall->AddComponent<PolygonCollider2D>(std::vector<std::vector<Vector2>>{desc.points});
    AddSprite(wall, PolygonSprite(wall->name(), desc.points, desc.look, theme), {}, 0);
  } else {
    wall->AddComponent<BoxCollider2D>(desc.size);
    AddSprite(wall, WallSprite(desc.look, theme), desc.size, 0);
  }
  return wall;
}

GameObject* BuildBox(Transform* parent, const levelfile::Box& desc, const std::string& theme) {
  Staging staging;
  GameObject* box = GameObject::Create(desc.id.empty() ? desc.tag : desc.tag + " " + desc.id, parent);
  box->SetTag(desc.tag);
  box->SetLayer(Layers::Default);
  box->transform()->SetPosition({desc.pos.x, desc.pos.y, 0});
  box->transform()->SetEulerAngles({0, 0, desc.angle});
  // A FallBox is metal in every theme; a tag other than the two named here gives the themed wooden
  // box.
  std::string sprite = desc.tag == "CanDestroyBox" ? art::ThemedName("crate", theme)
                       : desc.tag == "FallBox"     ? "box_metal"
                                                   : art::ThemedName("box_wood", theme);
  AddSprite(box, art::Get(sprite), desc.size, 1);
  box->AddComponent<BoxCollider2D>(desc.size);
  auto* rb = box->AddComponent<Rigidbody2D>();
  // This choice also matters for the FallBox script below, which goes only on a metal box that
  // starts out kinematic.
  rb->SetBodyType(desc.dynamic ? RigidbodyType2D::Dynamic : RigidbodyType2D::Kinematic);
  rb->SetMass(desc.mass);
  rb->SetSharedMaterial(PhysicsMaterial2D{0.6f, 0.05f});
  // A held metal box falls once a bullet hits it.
  if (desc.tag == "FallBox" && !desc.dynamic) box->AddComponent<FallBox>();
  return box;
}


}  // namespace content

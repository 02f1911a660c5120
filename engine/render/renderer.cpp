/*
 * Keeps the table of sorting layers and the list of renderers that are switched on. A layer has a
 * name, an id that renderers store, and a position in the table that decides the drawing order.
 * Renderers join the list in OnEnable and leave it in OnDisable or their destructor; each
 * remembers its own slot, so leaving needs no search.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/debug.h"

namespace eng {

namespace {
struct Layer {
  std::string name;
  int id;
};
std::vector<Layer>& Layers() {
  static std::vector<Layer> layers{{"Background", 1}, {"Default", 0}, {"Foreground", 2}, {"Effects", 3}};
  return layers;
}
int& NextId() {
  static int next = 4;
  return next;
}
std::vector<std::string>& LayerNames() {
  static std::vector<std::string> names{"Background", "Default", "Foreground", "Effects"};
  return names;
}
const Layer* ByName(const std::string& n) {
  for (const Layer& l : Layers())
    if (l.name == n) return &l;
  return nullptr;
}
unsigned& Generation() {
  static unsigned generation = 0;
  return generation;
}
std::vector<Renderer*>& Listed() {
  static std::vector<Renderer*> list;
  return list;
}
}  // namespace

void SortingLayer::Define(std::vector<std::string> names) {
  // Id 0 must stay in the table: GetLayerValueFromID falls back to it for unknown ids and would
  // otherwise recurse without end.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  std::vector<Layer> next;
  for (const std::string& n : names) {
    // Looked up in the old table, which is replaced only after the loop, so a surviving name keeps
    // its id: a first Define({"Sky", "Effects"}) gives Default 0, Sky 4, Effects 3.
    const Layer* old = ByName(n);
    next.push_back({n, n == "Default" ? 0 : (old ? old->id : NextId()++)});
  }
  Layers() = std::move(next);
  LayerNames() = std::move(names);
  ++Generation();
}

unsigned SortingLayer::generation() { return Generation(); }

const std::vector<std::string>& SortingLayer::layers() { return LayerNames(); }

bool SortingLayer::Exists(const std::string& name) { return ByName(name) != nullptr; }

int SortingLayer::NameToID(const std::string& name) {
  const Layer* l = ByName(name);
  return l ? l->id : 0;
}

std::string SortingLayer::IDToName(int id) {
  for (const Layer& l : Layers())
    if (l.id == id) return l.name;
  return "Default";
}

int SortingLayer::GetLayerValueFromID(int id) {
  const auto& l = Layers();
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i].id == id) return static_cast<int>(i);
  return GetLayerValueFromID(0);
}

// listIndex_ stays -1: the copy is not listed, and a copied index would make its destructor remove
// the original's entry.
Renderer::Renderer(const Renderer& o) : Behaviour(o), sortingLayerID(o.sortingLayerID), sortingOrder(o.sortingOrder) {}

Renderer::~Renderer() { Unlist(); }

void Renderer::SetSortingLayerName(const std::string& name) {
  if (!SortingLayer::Exists(name)) Debug::LogWarning("Unknown sorting layer '" + name + "'; using Default.");
  sortingLayerID = SortingLayer::NameToID(name);
}

const std::vector<Renderer*>& Renderer::enabledRenderers() { return Listed(); }

void Renderer::OnEnable() {
  if (listIndex_ >= 0) return;
  listIndex_ = static_cast<int>(Listed().size());
  Listed().push_back(this);
}

void Renderer::OnDisable() { Unlist(); }

// The last renderer takes the leaving one's place: a level's end removes
// hundreds, and the order is not what decides the drawing.
void Renderer::Unlist() {
  if (listIndex_ < 0) return;
  auto& list = Listed();
  Renderer* last = list.back();
  list[static_cast<size_t>(listIndex_)] = last;
  last->listIndex_ = listIndex_;
  list.pop_back();
  // Must come last: a renderer at the end of the list is its own `last` and was just given an
  // index again.
  listIndex_ = -1;
}

}  // namespace eng

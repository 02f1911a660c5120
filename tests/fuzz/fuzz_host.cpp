// Host messages from arbitrary bytes, delivered the way the Android host
// delivers them (HostBridge::Post, handed over at the next frame) into the
// real menu or a real level: any object of the scene, any method registered
// for its components or a made-up name, with or without a text argument.
//
// Bytes: the first picks the scene (even: the menu; odd: a level, its mode
// and number from the byte); then per message one byte each for the object,
// the method, the flags (bit 0: with text, bit 1: the method name is the
// text, bits 2-3: frames to run after it) and the text's length, then the
// text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "content/levelscene.h"
#include "engine/core/gameobject.h"
#include "engine/core/scene.h"
#include "engine/reflection/typeregistry.h"
#include "tests/fuzz/fuzz_game.h"

namespace {

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t Next() { return empty() ? 0 : data_[at_++]; }
  std::string Text(size_t n) {
    n = std::min(n, size_ - std::min(at_, size_));
    std::string s(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return s;
  }

 private:
  const uint8_t* data_;
  size_t size_, at_ = 0;
};

// A message may load a scene (a tenth of a second under the sanitizers):
// an input ends after its second load, and after 16 messages.
constexpr int kMaxMessages = 16;
constexpr int kMaxLoads = 2;

void OpenScene(uint8_t pick) {
  if (pick % 2 == 0) {
    eng::SceneManager::LoadSceneNow(0);
    return;
  }
  static const char* const kModes[] = {"Classic", "Hostage", "Nade", "FriendlyFire"};
  content::PlayLevel(kModes[(pick >> 1) % 4], 1 + (pick >> 3) % 8);
}

std::vector<std::string> MethodsOf(const eng::GameObject* go) {
  std::vector<std::string> names;
  for (auto& c : go->components())
    for (const eng::TypeInfo* t = eng::TypeRegistry::Get().TypeOf(c.get()); t; t = t->base)
      for (auto& m : t->methods)
        if (!m.isStatic) names.push_back(m.name);
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  fuzzgame::Game game;
  OpenScene(in.Next());
  game.h.Step(2);
  eng::Ref<eng::GameObject> sceneMark;  // gone once its scene is replaced
  int loads = 0;
  for (int i = 0; i < kMaxMessages && !in.empty(); ++i) {
    uint8_t who = in.Next(), what = in.Next(), flags = in.Next();
    std::string text = in.Text(in.Next());
    eng::Scene* scene = eng::SceneManager::GetActiveScene();
    std::vector<eng::GameObject*> objects;
    if (scene)
      for (auto& o : scene->objects())
        if (o && !o->pendingDestroy()) objects.push_back(o.get());
    if (objects.empty()) break;
    if (i > 0 && !sceneMark && ++loads >= kMaxLoads) break;
    if (!sceneMark) sceneMark = objects.front();
    eng::GameObject* target = objects[who % objects.size()];
    std::vector<std::string> methods = MethodsOf(target);
    std::string method = (flags & 2) || methods.empty() ? text : methods[what % methods.size()];
    if (flags & 1) eng::HostBridge::Post(target->name(), method, text);
    else eng::HostBridge::Post(target->name(), method);
    game.h.Step(1 + (flags >> 2 & 3));
  }
  game.h.Step(2);
  return 0;
}

#include "engine/core/object.h"

#include <unordered_map>

namespace eng {
namespace detail {

thread_local constinit bool remapActive = false;
thread_local std::unordered_map<Life*, std::shared_ptr<Life>>* remapTable = nullptr;

std::shared_ptr<Life> RemapLife(const std::shared_ptr<Life>& life) {
  if (!life || !remapTable) return life;
  auto it = remapTable->find(life.get());
  return it == remapTable->end() ? life : it->second;
}

void BeginRemap(std::unordered_map<Life*, std::shared_ptr<Life>>* table) {
  remapTable = table;
  remapActive = true;
}

void EndRemap() {
  remapTable = nullptr;
  remapActive = false;
}

}  // namespace detail

namespace {
int nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++), life_(std::make_shared<detail::Life>()) { life_->obj = this; }

Object::Object(const Object& other) : name_(other.name_), instanceId_(nextInstanceId++) {
  // During a clone the new object takes the life block prepared for it, so
  // handles copied earlier (pointing at it from other clones) already see it.
  life_ = detail::remapActive ? detail::RemapLife(other.life_) : nullptr;
  if (!life_ || life_ == other.life_) life_ = std::make_shared<detail::Life>();
  life_->obj = this;
  life_->alive = true;
}

Object::~Object() {
  life_->alive = false;
  life_->obj = nullptr;
}

}  // namespace eng

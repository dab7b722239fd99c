#include "engine/core/Object.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

std::atomic<uint64_t> g_nextId{1};

struct IdTable {
  std::mutex mutex;
  std::unordered_map<uint64_t, Object*> objects;
};
IdTable& Ids() {
  static IdTable t;
  return t;
}

}  // namespace

Object::Object() : id_(g_nextId++), life_(std::make_shared<ObjectLife>()) {
  life_->object = this;
  std::lock_guard lock(Ids().mutex);
  Ids().objects.emplace(id_, this);
}

Object::~Object() {
  life_->object = nullptr;
  life_->destroyed = true;
  std::lock_guard lock(Ids().mutex);
  Ids().objects.erase(id_);
}

Object* Object::FindById(uint64_t id) {
  std::lock_guard lock(Ids().mutex);
  auto it = Ids().objects.find(id);
  if (it == Ids().objects.end() || it->second->isDestroyed()) return nullptr;
  return it->second;
}

}  // namespace engine

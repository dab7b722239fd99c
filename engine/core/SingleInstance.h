#pragma once
// The single-instance lookup behind each package's singleton base: the cached instance, else the first one
// in the loaded scenes, else a new object named after the type; all under one lock per type.
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

template <class T>
T* SingleInstance() {
  static std::mutex mutex;
  static Ref<T> cache;
  std::lock_guard<std::mutex> lock(mutex);
  if (!cache) {
    World* world = World::CurrentOrNull();
    if (!world) {
      Log::Error("{} was asked for outside a running world.", T::StaticTypeName());
      return nullptr;
    }
    T* found = world->FindObjectOfType<T>();
    if (!found) found = &world->CreateObject(T::StaticTypeName()).template AddComponent<T>();
    cache.Reset(found);
  }
  return cache.get();
}

}  // namespace engine

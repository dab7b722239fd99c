#pragma once
// The traffic package's single-instance accessor: the cached one, else the first in the scene, else a new one.
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/World.h"

template <class T>
class ZELM_Singleton : public engine::Component {
 public:
  CD_COMPONENT(ZELM_Singleton, engine::Component)

  static T* Instance() {
    std::lock_guard<std::mutex> lock(Mutex());
    if (!Cache()) {
      engine::World* world = engine::World::CurrentOrNull();
      if (!world) {
        engine::Log::Error("{} was asked for outside a running world.", T::StaticTypeName());
        return nullptr;
      }
      T* found = world->FindObjectOfType<T>();
      if (!found) found = &world->CreateObject(T::StaticTypeName()).template AddComponent<T>();
      Cache().Reset(found);
    }
    return Cache().get();
  }

 private:
  static engine::Ref<T>& Cache() {
    static engine::Ref<T> instance;
    return instance;
  }
  static std::mutex& Mutex() {
    static std::mutex m;
    return m;
  }
};

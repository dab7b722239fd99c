#pragma once
// The framework's single-instance accessor: the cached one, else the first in the scene, else a new one.
#include <mutex>

#include "city/Base/ANAVO_Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

template <class T>
class NAVO_Singleton : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_Singleton, ANAVO_Component)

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

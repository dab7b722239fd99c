#pragma once
// The traffic package's single-instance accessor: the cached one, else the first in the scene, else a new one.
#include "engine/core/SingleInstance.h"

template <class T>
class ZELM_Singleton : public engine::Component {
 public:
  CD_COMPONENT(ZELM_Singleton, engine::Component)

  static T* Instance() { return engine::SingleInstance<T>(); }
};

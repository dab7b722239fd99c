#pragma once
// The framework's single-instance accessor: the cached one, else the first in the scene, else a new one.
#include "city/Base/ANAVO_Component.h"
#include "engine/core/SingleInstance.h"

template <class T>
class NAVO_Singleton : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_Singleton, ANAVO_Component)

  static T* Instance() { return engine::SingleInstance<T>(); }
};

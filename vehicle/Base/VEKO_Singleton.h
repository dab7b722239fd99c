#pragma once
// The vehicle package's single-instance accessor: the cached one, else the first in the scene, else a new one.
#include "engine/core/SingleInstance.h"
#include "vehicle/Base/VEKO_GenericComponent.h"

template <class T>
class VEKO_Singleton : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_Singleton, VEKO_GenericComponent)

  static T* Instance() { return engine::SingleInstance<T>(); }
};

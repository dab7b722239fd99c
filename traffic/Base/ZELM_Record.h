#pragma once
// Loads a settings record of the traffic package once by its type name, retrying while it is missing.
#include <memory>

#include "engine/core/Assets.h"

namespace zelm_detail {

template <class T>
T* LoadRecord(std::shared_ptr<T>& cache) {
  if (!cache || cache->isDestroyed()) cache = engine::Assets::Settings<T>();
  return cache.get();
}

}  // namespace zelm_detail

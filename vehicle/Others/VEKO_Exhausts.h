#pragma once
// The exhaust add-on: lists the car's exhaust pipes; the sound part reads the first one's pops.
#include <cstdint>
#include <vector>

#include "vehicle/Base/VEKO_Component.h"

namespace engine {
class SceneObject;
}

class VEKO_Exhaust;

class VEKO_Exhausts : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Exhausts, VEKO_Component)

  std::vector<engine::Ref<VEKO_Exhaust>> _exhausts;  ///< the list last collected

  // Every exhaust below the car (inactive ones included, hierarchy order). Collected again only after the
  // car's own hierarchy gained or lost a component or child: a walk of the whole car every frame showed in
  // profiles, and with many cars one of them is always making or dropping a one-shot sound. Even then only
  // the branches below the car's root that changed are walked again.
  const std::vector<engine::Ref<VEKO_Exhaust>>& Exhaust();
  // Every exhaust below this add-on's own object.
  void GetAllExhausts();

 private:
  bool collected_ = false;
  uint64_t collectedAt_ = 0;  // the car's structure change count at the last collection
  const engine::SceneObject* collectedFrom_ = nullptr;  // the car root collected from
  // The car found above, kept while nothing at or below it changed (which covers this part leaving it).
  engine::Ref<VEKO_CarController> foundCar_;
  uint64_t foundAt_ = 0;
  // Where each child of the root put its exhausts in `_exhausts` at the last collection.
  struct Branch {
    const engine::SceneObject* child;
    size_t begin, end;
  };
  std::vector<Branch> branches_;
  void Collect(const engine::SceneObject& root, bool reuse);
};

/*
 * Keeps two lists of followers, transforms and components, and ties them to this object's
 * transform through parent constraints. Adding and removing only edit the lists; the scene changes
 * when CheckParentConsts runs, so call it after adding targets. Taking a target off a list leaves
 * a tie already made in place.
 */
#include "vehicle/Others/VEKO_BodyTilt_Anchor.h"

#include <algorithm>

#include "engine/anim/ParentConstraint.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "vehicle/Others/VEKO_ParentConst.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_BodyTilt_Anchor)

namespace {

template <class T>
bool AddTo(std::vector<engine::Ref<T>>& list, T* target) {
  // The null test comes first, and a target already listed is refused, so a list holds each target
  // once and RemoveFrom can stop at its first match.
  if (!target || std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == target; })) return false;
  list.emplace_back(target);
  return true;
}

template <class T>
bool RemoveFrom(std::vector<engine::Ref<T>>& list, T* target) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == target; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

void Tie(VEKO_ParentConst& holder, engine::Transform& anchor) {
  engine::ParentConstraint* c = holder.ParentConstraint();
  // The anchor goes in as a source before the constraint is switched on, so it already has
  // something to follow when it becomes active.
  c->AddSource({engine::Ref<engine::Transform>(&anchor), 1});
  c->SetConstraintActive(true);
}

}  // namespace

bool VEKO_BodyTilt_Anchor::AddTarget(engine::Transform* target) { return AddTo(targetTransforms, target); }
bool VEKO_BodyTilt_Anchor::RemoveTarget(engine::Transform* target) { return RemoveFrom(targetTransforms, target); }
bool VEKO_BodyTilt_Anchor::AddComponentTarget(VEKO_Component* target) { return AddTo(targetComponents, target); }
bool VEKO_BodyTilt_Anchor::RemoveComponentTarget(VEKO_Component* target) {
  return RemoveFrom(targetComponents, target);
}

bool VEKO_BodyTilt_Anchor::ClearTargets() {
  targetTransforms.clear();
  targetComponents.clear();
  return false;
}

bool VEKO_BodyTilt_Anchor::CheckParentConsts() {
  bool tied = false;
  for (auto& ref : targetComponents) {
    VEKO_Component* c = ref.get();
    // A VEKO_ParentConst already on the object marks it as tied, which makes repeated calls
    // harmless.
    if (!c || c->GetComponent<VEKO_ParentConst>()) continue;
    Tie(c->sceneObject().AddComponent<VEKO_ParentConst>(), transform());
    tied = true;
  }
  for (auto& ref : targetTransforms) {
    engine::Transform* target = ref.get();
    engine::SceneObject* parent = target ? target->sceneObject().parent() : nullptr;
    // After the first call the target's parent is its holder, which carries the VEKO_ParentConst,
    // so a second call does not wrap it again. A sibling still under the old parent gets a holder
    // of its own.
    if (!target || (parent && parent->GetComponent<VEKO_ParentConst>())) continue;
    // The holder ends up between the old parent and the target. It is first zeroed under the car,
    // or under the root without one, and only then moved; the old parent was read above, before
    // the target changes hands.
    engine::SceneObject& holder = world().CreateObject("ParentConstraint_" + target->sceneObject().name());
    VEKO_CarController* car = sceneObject().GetComponentInParent<VEKO_CarController>(true);
    holder.SetParent(car ? &car->sceneObject() : sceneObject().root(), true);
    holder.transform().SetLocalPosition({});
    holder.transform().SetLocalRotation(engine::Quaternion::identity());
    holder.SetParent(parent, true);
    target->sceneObject().SetParent(&holder, true);
    Tie(holder.AddComponent<VEKO_ParentConst>(), transform());
    tied = true;
  }
  return tied;
}

/*
 * Keeps a cached list of the exhausts below the car and rebuilds it when the change count of the
 * car's hierarchy moves. A rebuild copies the stretch of the old list that belongs to each
 * unchanged child of the root and walks only the others.
 */
#include "vehicle/Others/VEKO_Exhausts.h"

#include "engine/core/SceneObject.h"
#include "vehicle/Others/VEKO_Exhaust.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_Exhausts)

const std::vector<engine::Ref<VEKO_Exhaust>>& VEKO_Exhausts::Exhaust() {
  VEKO_CarController* car = foundCar_.get();
  if (!car || car->sceneObject().subtreeChangeCount() != foundAt_) {
    car = GetComponentInParent<VEKO_CarController>(true);
    if (foundCar_.get() != car) foundCar_.Reset(car);
    if (car) foundAt_ = car->sceneObject().subtreeChangeCount();
  }
  const engine::SceneObject* root = car ? &car->sceneObject() : nullptr;
  const uint64_t stamp = root ? root->subtreeChangeCount() : engine::SceneObject::structureChangeCount();
  if (collected_ && stamp == collectedAt_ && root == collectedFrom_) return _exhausts;
  // Old stretches are valid only if the last list came from this same root.
  const bool reuse = collected_ && root && root == collectedFrom_;
  if (root) Collect(*root, reuse);
  else
    _exhausts.clear();
  collected_ = true;
  // Stored after Collect, which still compares the children against the previous stamp.
  collectedAt_ = stamp;
  collectedFrom_ = root;
  return _exhausts;
}

void VEKO_Exhausts::Collect(const engine::SceneObject& root, bool reuse) {
  // A child whose hierarchy has not changed since the last collection (a change anywhere in it, or its
  // arrival under the root, stamps it later than that) holds the exhausts it held then, in the same order.
  std::vector<engine::Ref<VEKO_Exhaust>> out;
  std::vector<Branch> branches;
  branches.reserve(root.children().size());
  for (VEKO_Exhaust* e : root.GetComponents<VEKO_Exhaust>()) out.emplace_back(e);
  size_t hint = 0;
  for (const auto& child : root.children()) {
    const Branch* kept = nullptr;
    if (reuse && child->subtreeChangeCount() <= collectedAt_) {
      // The search starts just past the last match, so children in unchanged order match at the
      // first try. If B has left A, B, C, D, then C takes two tries and D one again.
      for (size_t n = 0; n < branches_.size() && !kept; ++n) {
        const Branch& b = branches_[(hint + n) % branches_.size()];
        if (b.child == child.get() && b.end <= _exhausts.size()) {
          kept = &b;
          hint = (hint + n + 1) % branches_.size();
        }
      }
    }
    const size_t begin = out.size();
    if (kept) {
      const auto first = _exhausts.begin() + static_cast<std::ptrdiff_t>(kept->begin);
      out.insert(out.end(), first, first + static_cast<std::ptrdiff_t>(kept->end - kept->begin));
    } else {
      for (VEKO_Exhaust* e : child->GetComponentsInChildren<VEKO_Exhaust>(true)) out.emplace_back(e);
    }
    branches.push_back({child.get(), begin, out.size()});
  }
  // Swapped only now, because the loop above copies from the old list.
  _exhausts.swap(out);
  branches_.swap(branches);
}

void VEKO_Exhausts::GetAllExhausts() {
  // This list starts from another object, so the branch ranges no longer fit it; the next Exhaust
  // call collects afresh and replaces it.
  collected_ = false;
  branches_.clear();
  _exhausts.clear();
  for (VEKO_Exhaust* e : sceneObject().GetComponentsInChildren<VEKO_Exhaust>(true)) _exhausts.emplace_back(e);
}

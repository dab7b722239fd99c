/*
 * Keeps the ordered list of root objects a scene owns and moves ownership in and out of it.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace engine {

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::GetRootGameObjects() const {
  std::vector<SceneObject*> out;
  for (const auto& r : roots_) out.push_back(r.get());
  return out;
}

void Scene::AdoptRoot(std::unique_ptr<SceneObject> obj, int index) {
  obj->parent_ = nullptr;
  obj->RefreshActive();
  obj->SetSceneRecursive(this);
  // With 3 roots, index 3 inserts at the end, while -1 or 4 appends.
  if (index < 0 || index > static_cast<int>(roots_.size())) roots_.push_back(std::move(obj));
  else
    roots_.insert(roots_.begin() + index, std::move(obj));
}

// Hands ownership to the caller, or returns null when the object is not a root here.
std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject* obj) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it) {
    if (it->get() == obj) {
      auto holder = std::move(*it);
      roots_.erase(it);
      return holder;
    }
  }
  return nullptr;
}

int Scene::IndexOfRoot(const SceneObject* obj) const {
  for (size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i].get() == obj) return static_cast<int>(i);
  return -1;
}

}  // namespace engine

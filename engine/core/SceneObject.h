#pragma once
// An object of a scene: name, tag, layer, own active flag, a transform, children and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;
class World;

class SceneObject : public Object {
 public:
  explicit SceneObject(std::string name = "GameObject");
  ~SceneObject() override;

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }
  World& world() const;
  SceneObject* parent() const { return parent_; }
  SceneObject* root();
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  // Direct child by name, or a '/'-separated path of names below this object.
  SceneObject* Find(std::string_view path) const;
  int siblingIndex() const;
  void SetSiblingIndex(int index);

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31; other values are refused with a log line

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Creation and hierarchy. New objects are created in the world's active scene.
  SceneObject& CreateChild(std::string name);
  // Moves this object under `newParent` (nullptr: to the scene root). With `worldPositionStays` the
  // world pose is kept, else the local pose is.
  void SetParent(SceneObject* newParent, bool worldPositionStays = true);

  template <class T, class... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    AttachComponent(std::move(c));
    return ref;
  }
  // Adds a component by registered type name; nullptr (with a log line) for unknown names.
  Component* AddComponentByName(std::string_view typeName);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  // Depth-first pre-order: self first, then children in order.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Internal: the world's lifecycle drives these.
  void AttachComponent(std::unique_ptr<Component> c);
  std::unique_ptr<Component> DetachComponent(Component* c);
  std::unique_ptr<SceneObject> DetachChild(SceneObject* c);
  void AdoptChild(std::unique_ptr<SceneObject> c, int index = -1);
  void SetSceneRecursive(Scene* s);
  bool staging() const { return staging_; }
  void SetStaging(bool s) {
    if (staging_ == s) return;
    staging_ = s;
    RefreshActive();
  }
  bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

  // Objects whose layout is cached elsewhere (UI rectangles) ask to be observed: then a change of their
  // activity, children, sibling order or destruction, or of a component's destruction, moves a counter
  // that the cache compares with.
  void SetLayoutObserved(bool observed) { layoutObserved_ = observed; }
  bool layoutObserved() const { return layoutObserved_; }
  static uint64_t observedChangeCount() { return observedChanges_; }
  static void NoteObservedChange() { ++observedChanges_; }
  // Grows whenever any object anywhere gains or loses a component or a child, changes sibling order or is
  // destroyed: lists collected from a hierarchy stay valid while it stands still.
  static uint64_t structureChangeCount() { return structureChanges_; }
  static void NoteStructureChange() { ++structureChanges_; }
  // The newest structure change inside this object's own hierarchy (itself and everything below it): a list
  // collected from one car stays valid while other cars gain and lose sound sources.
  uint64_t subtreeChangeCount() const { return subtreeChanges_; }
  static void NoteSubtreeChange(SceneObject* at) {
    for (SceneObject* o = at; o; o = o->parent_) o->subtreeChanges_ = structureChanges_;
  }

 protected:
  void MarkDestroyed() override;

 public:
 private:
  friend class World;
  friend class Scene;
  friend class Transform;
  void OnHierarchyActiveChanged(bool nowActive);
  // Works out activeInHierarchy_ again after this object's own flag, staging or parent changed, and carries
  // a change down to the objects below.
  void RefreshActive();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

  // What components ask of their object every frame (is it active, its transform, its parent) comes first,
  // so it shares one cache line.
  inline static uint64_t observedChanges_ = 0;
  inline static uint64_t structureChanges_ = 0;
  Transform* transform_ = nullptr;
  SceneObject* parent_ = nullptr;
  // Asked for every frame by many components: kept up to date by whatever changes it (own flag, staging,
  // parent), so a question is one load and a lamp switched on one car costs nothing to the others.
  bool activeInHierarchy_ = true;
  bool activeSelf_ = true;
  bool staging_ = false;  // being built from data: lifecycle waits until it is finished
  bool dontDestroyOnLoad_ = false;
  bool layoutObserved_ = false;
  int layer_ = 0;
  Scene* scene_ = nullptr;
  uint64_t subtreeChanges_ = 0;
  std::string tag_ = "Untagged";
  std::vector<std::unique_ptr<Component>> components_;  // components_[0] is the transform
  std::vector<std::unique_ptr<SceneObject>> children_;
};

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = c->template CastTo<T>(); t && !c->isDestroyed()) return t;
  return nullptr;
}
template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = c->template CastTo<T>(); t && !c->isDestroyed()) out.push_back(t);
  return out;
}
template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (!includeInactive && !o->activeInHierarchy()) continue;
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}
template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& ch : children_)
    if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}
template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (const auto& c : components_)
    if (auto* t = c->template CastTo<T>(); t && !c->isDestroyed()) out.push_back(t);
  for (const auto& ch : children_) ch->CollectInChildren(out, includeInactive);
}
template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive);
  return out;
}

}  // namespace engine

namespace engine {
inline bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return owner_->GetComponents<T>();
}
}  // namespace engine

/*
 * Keeps the tree of objects that makes up a scene: an object owns its children and components,
 * while raw pointers lead back up to the parent and the scene. A move is a detach, which hands
 * ownership to the caller, followed by an adopt, which sets the parent link, active flag and scene
 * again. Active flags are settled for the whole subtree first, and lifecycle work on components
 * follows. Structural edits also move shared and per-object counters, by which lists collected
 * elsewhere can tell that they are stale.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

// The transform is wired by hand instead of through AttachComponent, which would copy a transform_
// that is still null and activate the component through the world.
SceneObject::SceneObject(std::string name) {
  SetName(std::move(name));
  auto t = std::make_unique<Transform>();
  t->owner_ = this;
  t->transform_ = t.get();
  t->chain_ = &t->typeChain();
  t->awoken_ = true;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

// The transform sits at index 0, so popping from the back destroys it last and transform_ stays
// valid while children and other components go.
SceneObject::~SceneObject() {
  // Children first, then components in reverse order of addition. No walk may reach the children's
  // transforms while they go, and none may take one off the clean list it shares with siblings that went.
  for (const Transform* t = transform_->firstClean_; t; t = t->nextClean_) t->dirty_ = true;
  transform_->firstClean_ = nullptr;
  children_.clear();
  transform_->firstClean_ = nullptr;  // in case a child's pose was read while it went
  while (!components_.empty()) components_.pop_back();
}

World& SceneObject::world() const {
  if (scene_) return scene_->world();
  return World::Current();
}

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// Takes one path segment per round: "a/b" looks for "a" here, then for "b" below it. The first
// live child of that name is taken without backtracking, so a second "a" is not tried when the
// first has no "b". An empty path returns this object.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& c : cur->children_)
      if (c->name() == part && !c->isDestroyed()) {
        next = c.get();
        break;
      }
    cur = next;
    // With a trailing slash the rest becomes empty, so "a/" finds the same object as "a".
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(cur);
}

// Gives -1 for an object that is in no list, which includes the time inside AdoptChild when
// parent_ is set but the object has not been inserted yet.
int SceneObject::siblingIndex() const {
  if (parent_) {
    for (size_t i = 0; i < parent_->children_.size(); ++i)
      if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return -1;
  }
  return scene_ ? scene_->IndexOfRoot(this) : -1;
}

void SceneObject::SetSiblingIndex(int index) {
  // Without a parent or a scene there is no sibling list; children_ then stands in as a marker for
  // that case and the next line returns.
  auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  if (&list == &children_) return;
  int cur = siblingIndex();
  if (cur < 0) return;
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == cur) return;
  // NoteSubtreeChange copies the global counter, so that counter has to move first. Its walk
  // starts here and goes upward, which also stamps the parent whose order changes.
  NoteStructureChange();
  NoteSubtreeChange(this);
  if (layoutObserved_) NoteObservedChange();
  auto holder = std::move(list[static_cast<size_t>(cur)]);
  // The index means the place after the move. Taking A from [A, B, C, D] to 2 leaves [B, C, D],
  // and inserting at 2 gives [B, C, A, D].
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, std::move(holder));
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("{}: layer {} is outside 0..31; kept {}", name(), layer, layer_);
    return;
  }
  layer_ = layer;
}

// Changes flags only and runs no callbacks; callers compare the value before and after and report
// the difference themselves.
void SceneObject::RefreshActive() {
  const bool active = activeSelf_ && !staging_ && (!parent_ || parent_->activeInHierarchy_);
  if (active == activeInHierarchy_) return;  // then nothing below changes either
  // Set before the recursion, because the children read this flag as their parent's state.
  activeInHierarchy_ = active;
  for (const auto& ch : children_) ch->RefreshActive();
}

void SceneObject::MarkDestroyed() {
  Object::MarkDestroyed();
  NoteStructureChange();
  NoteSubtreeChange(this);
  if (layoutObserved_) NoteObservedChange();
}

// Under an inactive parent this records the object's own flag but reports nothing to the world,
// since the effective state stays off.
void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  if (layoutObserved_) NoteObservedChange();
  bool before = activeInHierarchy_;
  activeSelf_ = active;
  RefreshActive();
  bool after = activeInHierarchy_;
  if (before != after) world().HierarchyActiveChanged(*this, after);
}

// Expects activeInHierarchy_ to be refreshed already. Both directions handle the object's own
// components before its children.
void SceneObject::OnHierarchyActiveChanged(bool nowActive) {
  // Runs over this object and every descendant whose own flag lets the change through.
  World& w = world();
  if (nowActive) {
    // Loops by index and asks for the size each round, since activation may run code that adds
    // components or children, and a growing vector would invalidate iterators.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (!c->isDestroyed()) w.ActivateComponent(*c);
    }
    for (size_t i = 0; i < children_.size(); ++i) {
      SceneObject* ch = children_[i].get();
      if (ch->activeSelf_ && !ch->staging_) ch->OnHierarchyActiveChanged(true);
    }
  } else {
    // The children that were on before any callback ran: an OnDisable that switches a child off as well
    // must not keep that child's own components from hearing of it.
    std::vector<std::shared_ptr<ObjectLife>> wereOn;
    // Life handles are kept instead of raw pointers because a callback may destroy or move a
    // child. A handle whose object is null, or whose object now has another parent, is passed over
    // below.
    for (const auto& ch : children_)
      if (ch->activeSelf_ && !ch->staging_) wereOn.push_back(ch->life());
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      w.DeactivateComponent(*c);
      // Stopping routines and cancelling invokes after the deactivation also catches work that was
      // started during it.
      w.StopRoutinesOf(*c);
      w.CancelInvokes(*c, nullptr);
    }
    for (const auto& life : wereOn)
      if (auto* ch = static_cast<SceneObject*>(life->object); ch && ch->parent_ == this)
        ch->OnHierarchyActiveChanged(false);
  }
}

SceneObject& SceneObject::CreateChild(std::string name) { return world().CreateObject(std::move(name), this); }

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // The walk begins at newParent itself, so an object cannot become its own parent either. A cycle
  // would leave the objects owning each other and make the upward loops endless.
  for (SceneObject* p = newParent; p; p = p->parent_) {
    if (p == this) {
      Log::Error("{}: cannot become a child of its own descendant {}", name(), newParent->name());
      return;
    }
  }
  // World values depend on the old parent and must be read before the detach.
  Vector3 pos = transform_->position();
  Quaternion rot = transform_->rotation();
  Vector3 scale = transform_->lossyScale();
  bool wasActive = activeInHierarchy();

  std::unique_ptr<SceneObject> self;
  if (parent_) self = parent_->DetachChild(this);
  else if (scene_)
    self = scene_->DetachRoot(this);
  // An object held by neither a parent nor a scene has no owner to take it from, so the call ends
  // with nothing changed.
  if (!self) return;

  if (newParent) {
    newParent->AdoptChild(std::move(self));
  } else {
    // DetachChild leaves scene_ as it was, so a child moved to the top stays in its own scene.
    Scene* target = scene_ ? scene_ : &world().activeScene();
    target->AdoptRoot(std::move(self));
  }
  if (worldPositionStays) {
    transform_->SetPositionAndRotation(pos, rot);
    if (parent_) {
      Vector3 ps = parent_->transform().lossyScale();
      // Turns world scale into local scale per axis: a world scale of 3 under a parent scale of 2
      // gives 1.5. A parent axis near zero cannot be divided by, so the world value is used as it
      // is.
      auto safe = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
      transform_->SetLocalScale({safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)});
    } else {
      transform_->SetLocalScale(scale);
    }
  } else {
    transform_->MarkDirty();
  }
  // Leaving an inactive parent turns the flag on for a moment until the adopt. Comparing only the
  // first and last state keeps a move between two inactive parents from running callbacks.
  bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) OnHierarchyActiveChanged(nowActive);
}

Component* SceneObject::AddComponentByName(std::string_view typeName) {
  const TypeInfo* info = TypeRegistry::Get().Find(typeName);
  if (!info || !info->create) {
    Log::Error("{}: unknown component type \"{}\"", name(), typeName);
    return nullptr;
  }
  std::unique_ptr<Object> obj = info->create();
  auto* c = dynamic_cast<Component*>(obj.get());
  if (!c) {
    Log::Error("{}: type \"{}\" is not a component", name(), typeName);
    return nullptr;
  }
  // Ownership is given up only after the cast succeeded; on the failing path above, obj still
  // deletes the object.
  obj.release();
  AttachComponent(std::unique_ptr<Component>(c));
  return c;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> c) {
  // Owner, transform and type chain are in place before activation, whose code may use them. On an
  // inactive object activation waits until the hierarchy is switched on.
  c->owner_ = this;
  c->transform_ = transform_;
  c->chain_ = &c->typeChain();
  Component* raw = c.get();
  components_.push_back(std::move(c));
  NoteStructureChange();
  NoteSubtreeChange(this);
  if (activeInHierarchy()) world().ActivateComponent(*raw);
}

// Passes ownership to the caller without deactivating the component or clearing its owner_;
// returns null if it does not belong to this object.
std::unique_ptr<Component> SceneObject::DetachComponent(Component* c) {
  for (auto it = components_.begin(); it != components_.end(); ++it) {
    if (it->get() == c) {
      auto holder = std::move(*it);
      components_.erase(it);
      NoteStructureChange();
      NoteSubtreeChange(this);
      return holder;
    }
  }
  return nullptr;
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* c) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == c) {
      auto holder = std::move(*it);
      children_.erase(it);
      // Cleared before RefreshActive, so the child is judged by its own flags alone. The subtree
      // note below therefore starts at this object, as the child no longer leads up to it.
      holder->parent_ = nullptr;
      transform_->UnlinkChild(*holder->transform_);
      holder->RefreshActive();
      NoteStructureChange();
      NoteSubtreeChange(this);
      if (layoutObserved_ || holder->layoutObserved_) NoteObservedChange();
      return holder;
    }
  }
  return nullptr;
}

void SceneObject::AdoptChild(std::unique_ptr<SceneObject> c, int index) {
  NoteStructureChange();
  NoteSubtreeChange(this);
  if (layoutObserved_ || c->layoutObserved_) NoteObservedChange();
  // The parent link comes before RefreshActive, which reads the parent's state, and before the
  // second subtree note, which now climbs from the child through this object.
  c->parent_ = this;
  transform_->LinkChild(*c->transform_);
  c->RefreshActive();
  NoteSubtreeChange(c.get());
  c->SetSceneRecursive(scene_);
  c->transform_->MarkDirty();
  // A negative index or one past the end appends: with three children, 3 inserts at the end and 4
  // is appended there too.
  if (index < 0 || index > static_cast<int>(children_.size())) children_.push_back(std::move(c));
  else
    children_.insert(children_.begin() + index, std::move(c));
}

// Descendants each hold their own scene_, which world() reads, so the whole subtree has to follow.
void SceneObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& ch : children_) ch->SetSceneRecursive(s);
}

}  // namespace engine

namespace engine {
namespace {
// Data may call SetActive on an object (a button that shows a panel).
const bool g_sceneObjectRegistered = [] {
  // No create function is set, so AddComponentByName refuses this name as an unknown component
  // type.
  TypeInfo info;
  info.name = "GameObject";
  info.type = typeid(SceneObject);
  info.methods.Add("SetActive", &SceneObject::SetActive);
  TypeRegistry::Get().Register(std::move(info));
  return true;
}();
}  // namespace
}  // namespace engine

#pragma once
// Base of everything that lives in a scene or is loaded as an asset, and the weak handle that refers to it.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Shared between an object and every handle to it; outlives the object.
struct ObjectLife {
  Object* object = nullptr;
  bool destroyed = false;  // set by Destroy; the object still exists until the end of the frame
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }
  uint64_t instanceId() const { return id_; }
  bool isDestroyed() const { return destroyed_; }
  const std::shared_ptr<ObjectLife>& life() const { return life_; }

  // Looks an object up by instance id; empty once it is destroyed.
  static Object* FindById(uint64_t id);

 protected:
  void MarkDestroyed() {
    destroyed_ = true;
    life_->destroyed = true;
  }
  friend class World;
  friend class SceneObject;

 private:
  std::string name_;
  uint64_t id_;
  std::shared_ptr<ObjectLife> life_;
  bool destroyed_ = false;  // mirrors life_->destroyed without the indirection on hot paths
};

// Weak handle to an object or component: reads as empty once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.get());
  }

  void Reset(T* target = nullptr) {
    ptr_ = target;
    life_ = target ? static_cast<const Object*>(target)->life() : nullptr;
  }
  T* get() const { return (life_ && !life_->destroyed && life_->object) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // True when this handle was set to an object that is now destroyed (as opposed to never set).
  bool wasDestroyed() const { return life_ && (life_->destroyed || !life_->object); }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<ObjectLife> life_;
  bool destroyed_ = false;  // mirrors life_->destroyed without the indirection on hot paths
};

// True when the object exists and is not destroyed; the null test game code writes as `if (x)`.
inline bool Alive(const Object* o) { return o && !o->isDestroyed(); }

}  // namespace engine

#pragma once
// Base of everything that lives in a scene or is loaded as an asset, and the weak handle that refers to it.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/LifeTable.h"
#if defined(__GNUC__) && !defined(__clang__)
#include <tr2/type_traits>
#endif

namespace engine {

class Object;
template <class T>
class Ref;

// The ancestry of a type declared with CD_TYPE_ROOT or CD_COMPONENT: one key per type from the root down
// to the type itself. A type test is then one comparison at the tested type's depth, where dynamic_cast
// walks the class hierarchy and compares type names.
struct TypeChain {
  std::vector<const void*> keys;  // keys[0] the root, keys.back() the type
  bool Contains(const void* key, int depth) const {
    return static_cast<size_t>(depth) < keys.size() && keys[static_cast<size_t>(depth)] == key;
  }
};

namespace detail {
// One address per type; writable so that no linker folds two of them.
template <class T>
inline char kTypeKey = 0;

// Types whose own declaration carries the type macros (not only a base's).
template <class T>
concept HasOwnTypeChain = requires {
  typename T::Self_;
  T::TypeDepth_();
}
&&std::is_same_v<typename T::Self_, T>;

inline TypeChain ChainBelow(const TypeChain& base, const void* key) {
  TypeChain c = base;
  c.keys.push_back(key);
  return c;
}

// The chain follows the base named in the macro, so that base must be a direct one.
template <class Base, class... Direct>
constexpr bool kIsAmong = (std::is_same_v<Base, Direct> || ...);
#if defined(__GNUC__) && !defined(__clang__)
template <class Base, class List>
struct NamesDirectBase;
template <class Base, class... Direct>
struct NamesDirectBase<Base, std::tr2::__reflection_typelist<Direct...>> {
  static constexpr bool value = kIsAmong<Base, Direct...>;
};
template <class Base, class Type>
constexpr bool kNamesDirectBase = NamesDirectBase<Base, typename std::tr2::direct_bases<Type>::type>::value;
#else
template <class Base, class Type>
constexpr bool kNamesDirectBase = std::is_base_of_v<Base, Type>;
#endif
}  // namespace detail

// Kept by whoever must reach an object until it is deleted, destroyed or not (pending destroys, routine
// owners); handles use the life table instead.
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

  // Exact-type test: true only for T itself, not for types derived from it.
  template <class T>
  bool IsExactly() const {
    return typeid(*this) == typeid(T);
  }

 protected:
  // Scene objects and components also tell layout observers (see SceneObject::SetLayoutObserved).
  virtual void MarkDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    life_->destroyed = true;
    detail::LifeTable::Retire(slot_);
  }
  friend class World;
  friend class SceneObject;
  template <class T>
  friend class Ref;

 private:
  // The flag sits beside the vtable pointer: code that tests an object and then calls it reads one line.
  bool destroyed_ = false;  // mirrors life_->destroyed without the indirection on hot paths
  uint32_t slot_;           // in the life table; the generation there is this object's until it is destroyed
  uint64_t id_;
  std::shared_ptr<ObjectLife> life_;
  std::string name_;
};

// Weak handle to an object or component: reads as empty once the target is destroyed. A slot and the
// generation its target was given: a read compares that with the table's word and touches nothing else,
// and copies count nothing, so they are free on any thread.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    // As Reset(other.get()), without reading the target: a destroyed one gives an empty handle.
    if (U* p = other.get()) {
      ptr_ = p;
      slot_ = other.slot_;
      gen_ = other.gen_;
    }
  }
  Ref(const Ref&) = default;
  Ref& operator=(const Ref&) = default;
  // A handle moved from is empty.
  Ref(Ref&& other) noexcept : ptr_(other.ptr_), slot_(other.slot_), gen_(other.gen_) { other.Clear(); }
  Ref& operator=(Ref&& other) noexcept {
    ptr_ = other.ptr_;
    slot_ = other.slot_;
    gen_ = other.gen_;
    if (&other != this) other.Clear();
    return *this;
  }

  void Reset(T* target = nullptr) {
    if (!target) {
      Clear();
      return;
    }
    const Object* o = target;
    ptr_ = target;
    slot_ = o->slot_;
    // A target destroyed already has moved its slot one generation on: hold the one it had.
    gen_ = detail::LifeTable::Generation(slot_) - (o->destroyed_ ? 1u : 0u);
  }
  T* get() const { return detail::LifeTable::Generation(slot_) == gen_ ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // True when this handle was set to an object that is now destroyed (as opposed to never set).
  bool wasDestroyed() const { return detail::LifeTable::Generation(slot_) != gen_; }
  // The object this handle was set to, destroyed or not: for telling handles apart, never to be followed.
  const void* address() const { return ptr_; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  template <class U>
  friend class Ref;
  void Clear() {
    ptr_ = nullptr;
    slot_ = detail::LifeTable::kNoSlot;
    gen_ = 0;
  }
  T* ptr_ = nullptr;
  uint32_t slot_ = detail::LifeTable::kNoSlot;
  uint32_t gen_ = 0;
};

// True when the object exists and is not destroyed; the null test game code writes as `if (x)`.
inline bool Alive(const Object* o) { return o && !o->isDestroyed(); }

}  // namespace engine

// Parts of the type macros (Serialization.h) that give a type its chain.
#define CD_TYPE_CHAIN_ROOT_(Type)                                            \
  static constexpr int TypeDepth_() { return 0; }                            \
  static const ::engine::TypeChain& StaticTypeChain() {                      \
    static const ::engine::TypeChain c{{&::engine::detail::kTypeKey<Type>}}; \
    return c;                                                                \
  }                                                                          \
  virtual const ::engine::TypeChain& typeChain() const { return StaticTypeChain(); }
#define CD_TYPE_CHAIN_(Type, Base)                                                                                   \
  static constexpr int TypeDepth_() { return Base::TypeDepth_() + 1; }                                               \
  static const ::engine::TypeChain& StaticTypeChain() {                                                              \
    static const ::engine::TypeChain c =                                                                             \
        ::engine::detail::ChainBelow(Base::StaticTypeChain(), &::engine::detail::kTypeKey<Type>);                    \
    return c;                                                                                                        \
  }                                                                                                                  \
  const ::engine::TypeChain& typeChain() const override { return StaticTypeChain(); }                                \
  static void CheckTypeChainBase_() {                                                                                \
    static_assert(::engine::detail::kNamesDirectBase<Base, Type>, #Type ": the type macro must name a direct base"); \
  }

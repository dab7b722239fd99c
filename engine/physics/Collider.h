#pragma once
// Base of every shape the physics world collides, queries and reports contacts for.
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/math/Bounds.h"
#include "engine/physics/PhysicsMaterial.h"

class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;
class RigidBody;

// A field that shapes a collider (size, radius, trigger ...). It reads as its value; a write that changes
// the value tells the collider's physics world, so a step looks only at the colliders that were edited.
template <class T>
class ShapeField {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  ShapeField(Collider* owner, T value) : owner_(owner), value_(value) {}
  ShapeField(const ShapeField&) = delete;  // the owner is the collider the field was made in
  ShapeField& operator=(const ShapeField& other) { return *this = other.value_; }
  ShapeField& operator=(const T& value);
  operator const T&() const { return value_; }
  const T& get() const { return value_; }

 private:
  Collider* owner_;
  T value_;
};

class Collider : public Component {
 public:
  CD_COMPONENT(Collider, Component)
  ~Collider() override;

  ShapeField<bool> isTrigger{this, false};         ///< reports overlaps instead of colliding
  std::shared_ptr<PhysicsMaterial> material;       ///< empty: the default material
  LayerMask excludeLayers = LayerMask::Nothing();  ///< layers this collider never touches (set in code)
  CD_FIELDS(isTrigger, material)

  // The material contacts and ground lookups use; the same object as `material`.
  PhysicsMaterial* sharedMaterial() const { return material.get(); }
  // The body this collider moves with: the nearest RigidBody on this object or above it.
  RigidBody* attachedRigidbody() const;
  // World-space axis-aligned box around the collider.
  Bounds bounds() const;
  // Box around the shape in the object's local space (before scale).
  virtual Bounds localBounds() const { return Bounds(shapeCenter(), Vector3::zero()); }
  // The point of the collider nearest to `position` (the position itself when inside).
  virtual Vector3 ClosestPoint(Vector3 position) const;
  Vector3 ClosestPointOnBounds(Vector3 position) const { return bounds().ClosestPoint(position); }

  void OnEnable() override;
  void OnDisable() override;

  // ---- used by the physics world ----
  // Builds the Bullet shape in the collider's local frame scaled by `scale`; nullptr when the collider
  // has no solid shape (wheels) or its data is unusable (logged).
  virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const;
  // Local offset of the shape's origin (the `center` field of the simple shapes).
  virtual Vector3 shapeCenter() const { return Vector3::zero(); }
  // Whether the object's scale sizes the shape (terrains ignore it).
  virtual bool usesScale() const { return true; }
  // Changes whenever a field that shapes the collider changes, so the world rebuilds it.
  virtual uint64_t ShapeKey() const { return 0; }
  // Whether the shape hangs on more than this collider's ShapeFields (a mesh or terrain edited in place):
  // then the world reads ShapeKey() at every step.
  virtual bool shapeReadsData() const { return true; }
  // Tells the world that a shape field was written (ShapeField does it).
  void NoteShapeEdit() {
    if (shapeEdits_ && !shapeEditNoted_) {
      shapeEditNoted_ = true;
      shapeEdits_->push_back(proxy_);
    }
  }
  // Volume used to share a body's mass among its colliders.
  virtual float Volume(Vector3 scale) const;
  PhysicsWorld* physicsWorld() const { return physicsWorld_; }

 protected:
  Collider();
  static uint64_t HashFloats(std::initializer_list<float> values);

 private:
  friend class PhysicsWorld;
  PhysicsWorld* physicsWorld_ = nullptr;
  int proxy_ = -1;  // slot in the world's collider table
  std::vector<int>* shapeEdits_ = nullptr;  // the world's list of edited slots, while registered
  bool shapeEditNoted_ = false;             // on that list since the world last read it
};

template <class T>
ShapeField<T>& ShapeField<T>::operator=(const T& value) {
  // Bits, as the shape key hashes them: a NaN written again is no edit, -0 over +0 is one.
  if (std::memcmp(&value_, &value, sizeof(T)) != 0) {
    value_ = value;
    owner_->NoteShapeEdit();
  }
  return *this;
}

// Shape fields read and write as their values; a read goes through the field so the world hears of it.
template <class T>
struct FieldIO<ShapeField<T>> {
  static bool Read(const Json& j, ShapeField<T>& field, SerialContext& ctx) {
    T value = field.get();
    bool ok = FieldIO<T>::Read(j, value, ctx);
    field = value;
    return ok;
  }
  static Json Write(const ShapeField<T>& field, SerialContext& ctx) { return FieldIO<T>::Write(field.get(), ctx); }
};

}  // namespace engine

/*
 * Gives checked access to a collision's contacts and to the other object's transform, which is
 * null when sceneObject refers to nothing.
 */
#include "engine/physics/Collision.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace engine {

const ContactPoint& Collision::GetContact(int i) const {
  if (i < 0 || i >= contactCount()) {
    // Static because the caller receives a reference, which must outlive this call; every bad
    // index shares this one record.
    static const ContactPoint empty;
    Log::Error("Collision::GetContact: index {} is outside the {} contacts", i, contactCount());
    return empty;
  }
  return contacts[static_cast<size_t>(i)];
}

Transform* Collision::transform() const {
  SceneObject* o = sceneObject.get();
  return o ? &o->transform() : nullptr;
}

}  // namespace engine

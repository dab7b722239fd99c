/*
 * Finds or adds the constraint on first use and keeps the reference for later calls; Restore moves
 * the children out before it destroys the object that held them.
 */
#include "vehicle/Others/VEKO_ParentConst.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

CD_REGISTER(VEKO_ParentConst)

engine::ParentConstraint* VEKO_ParentConst::ParentConstraint() {
  if (!parentConstraint_) parentConstraint_.Reset(GetComponent<engine::ParentConstraint>());
  if (!parentConstraint_) parentConstraint_.Reset(&sceneObject().AddComponent<engine::ParentConstraint>());
  return parentConstraint_.get();
}

void VEKO_ParentConst::Restore() {
  engine::SceneObject& self = sceneObject();
  engine::SceneObject* parent = self.parent();
  while (self.childCount() > 0) self.child(0)->SetParent(parent, true);
  world().Destroy(&self);
}

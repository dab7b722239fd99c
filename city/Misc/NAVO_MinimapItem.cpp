/*
 * Each frame sets the icon to its root's position plus a fixed offset with identity rotation,
 * adopting its own hierarchy's root when none was assigned.
 */
#include "city/Misc/NAVO_MinimapItem.h"

#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"

CD_REGISTER(NAVO_MinimapItem)

void NAVO_MinimapItem::Update() {
  if (!root) root.Reset(transform().root());
  if (!root) {
    engine::Log::Error("Root couldn't found for this {}, please select root of this minimap item!",
                       sceneObject().name());
    return;
  }
  transform().SetPositionAndRotation(root->position() + offset, engine::Quaternion::identity());
}

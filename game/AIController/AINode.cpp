/*
 * Turns a node towards its next one, unless there is none or both share a position, which gives no
 * direction to face.
 */
#include "game/AIController/AINode.h"

#include "engine/core/Transform.h"

CD_REGISTER(AINode)

void AINode::FaceNextNode() {
  if (engine::Transform* next = nextNode.get())
    if (next->position() != transform().position()) transform().LookAt(next->position());
}

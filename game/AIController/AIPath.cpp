/*
 * Turns the children of one transform into a chain of nodes in two passes: the first gives each an
 * AINode and its number as a name, the second finds the neighbours by those names.
 */
#include "game/AIController/AIPath.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/AIController/AINode.h"

CD_REGISTER(AIPath)

namespace {

engine::Transform* ChildNamed(engine::Transform& parent, const std::string& name) {
  // Looks at direct children only and returns the first match.
  for (int i = 0; i < parent.childCount(); ++i)
    if (engine::Transform* c = parent.GetChild(i); c && c->sceneObject().name() == name) return c;
  return nullptr;
}

}  // namespace

void AIPath::LinkNodes() {
  engine::Transform& self = transform();
  // Renaming first, so that the links below see the final names.
  for (int i = 0; i < self.childCount(); ++i) {
    engine::Transform* child = self.GetChild(i);
    if (!child) continue;
    if (!child->sceneObject().GetComponent<AINode>()) child->sceneObject().AddComponent<AINode>();
    const std::string k = std::to_string(i + 1);
    if (child->sceneObject().name() != k) child->sceneObject().SetName(k);
  }
  for (int i = 0; i < self.childCount(); ++i) {
    engine::Transform* child = self.GetChild(i);
    AINode* node = child ? child->sceneObject().GetComponent<AINode>() : nullptr;
    if (!node) continue;
    node->GizmosColor = pathColor;
    // Child i is named i + 1, so its neighbours are i + 2 and i. The first child links to "2" and
    // finds no "0"; where no name matches, the link keeps the value it had.
    if (engine::Transform* next = ChildNamed(self, std::to_string(i + 2))) node->nextNode.Reset(next);
    if (engine::Transform* prev = ChildNamed(self, std::to_string(i))) node->previousNode.Reset(prev);
  }
}

#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {
struct Node {
  RectTransform* rect;
  LayoutGroup* group;
  ContentSizeFitter* fitter;
};

void Gather(SceneObject& obj, std::vector<Node>& out) {
  if (!obj.activeSelf()) return;
  Node n{nullptr, nullptr, nullptr};
  for (const auto& c : obj.components()) {
    Component* comp = c.get();
    if (comp->isDestroyed()) continue;
    if (!n.rect) n.rect = dynamic_cast<RectTransform*>(comp);
    if (!comp->enabled()) continue;
    if (!n.group) n.group = dynamic_cast<LayoutGroup*>(comp);
    if (!n.fitter) n.fitter = dynamic_cast<ContentSizeFitter*>(comp);
  }
  if (!n.rect) return;  // a plain object ends the UI tree below it
  out.push_back(n);
  for (const auto& ch : obj.children()) Gather(*ch, out);
}
}  // namespace

void LayoutRebuilder::Rebuild(RectTransform& root) {
  std::vector<Node> nodes;
  Gather(root.sceneObject(), nodes);
  if (nodes.empty()) return;
  // Anchors first, so every group reads its current rectangle.
  nodes[0].rect->ApplyChain();
  for (size_t i = 1; i < nodes.size(); ++i) nodes[i].rect->Apply();
  bool anyLayout = false;
  for (const Node& n : nodes) anyLayout = anyLayout || n.group || n.fitter;
  if (!anyLayout) return;
  for (int axis = 0; axis < 2; ++axis) {
    // Sizes bottom-up: pre-order reversed visits children before their parents.
    for (size_t i = nodes.size(); i-- > 0;) {
      if (!nodes[i].group) continue;
      if (axis == 0) nodes[i].group->CalculateLayoutInputHorizontal();
      else nodes[i].group->CalculateLayoutInputVertical();
    }
    // Placement top-down: a parent sizes a child before the child places its own children.
    for (Node& n : nodes) {
      if (n.fitter) {
        if (axis == 0) n.fitter->SetLayoutHorizontal();
        else n.fitter->SetLayoutVertical();
      }
      n.rect->Apply();
      if (n.group) {
        if (axis == 0) n.group->SetLayoutHorizontal();
        else n.group->SetLayoutVertical();
      }
    }
  }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) { Rebuild(rect); }

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform&) { RectTransform::MarkChanged(); }

}  // namespace engine

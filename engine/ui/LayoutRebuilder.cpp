#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {
struct Node {
  RectTransform* rect;
  LayoutGroup* group;
  ContentSizeFitter* fitter;
};

RectTransform* Gather(SceneObject& obj, std::vector<Node>& out, uint64_t pass) {
  if (!obj.activeSelf()) return nullptr;
  Node n{nullptr, nullptr, nullptr};
  std::vector<const ILayoutElement*> elements;
  bool ignore = false;
  for (const auto& c : obj.components()) {
    Component* comp = c.get();
    if (comp->isDestroyed()) continue;
    if (!n.rect) n.rect = comp->CastTo<RectTransform>();
    if (!comp->enabled() || comp == n.rect) continue;
    if (auto* e = dynamic_cast<const ILayoutElement*>(comp)) {
      elements.push_back(e);
      if (!n.group) n.group = comp->CastTo<LayoutGroup>();
      if (auto* le = comp->CastTo<const LayoutElement>(); le && le->ignoreLayout) ignore = true;
    } else if (!n.fitter) {
      n.fitter = comp->CastTo<ContentSizeFitter>();
    }
  }
  if (!n.rect) return nullptr;  // a plain object ends the UI tree below it
  RectTransform& rt = *n.rect;
  rt.layoutPass_ = pass;
  rt.ignoreLayout_ = ignore;
  rt.layoutElements_ = std::move(elements);
  rt.layoutChildren_.clear();
  out.push_back(n);
  for (const auto& ch : obj.children())
    if (RectTransform* c = Gather(*ch, out, pass); c && !c->ignoreLayout_) rt.layoutChildren_.push_back(c);
  return &rt;
}
}  // namespace

void LayoutRebuilder::Rebuild(RectTransform& root) {
  std::vector<Node> nodes;
  uint64_t pass = ++RectTransform::currentPass_;
  Gather(root.sceneObject(), nodes, pass);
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
  // Cached lookups hold for this pass only.
  ++RectTransform::currentPass_;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) { Rebuild(rect); }

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform&) { RectTransform::MarkChanged(); }

}  // namespace engine

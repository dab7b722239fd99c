/*
 * Flattens the active UI tree under a root into a parent-first node list, then measures and places
 * over that list, first for widths and then for heights. Gather stamps each rectangle with the
 * pass number and caches its children and layout components, which LayoutGroup and LayoutUtility
 * use while the stamp is current. If a LayoutInputs is given, Rebuild also notes what the pass
 * depended on, and Snapshot later turns that into numbers to compare.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

namespace {
// Raw pointers that serve one Rebuild call. A gathered node has a rect, while group and fitter may
// be null.
struct Node {
  RectTransform* rect;
  LayoutGroup* group;
  ContentSizeFitter* fitter;
};

// Returns null for an inactive object or one without a RectTransform, which also cuts off
// everything below it. A child that ignores layout still becomes a node, so its own subtree is
// laid out, but it stays out of its parent's child list.
RectTransform* Gather(SceneObject& obj, std::vector<Node>& out, std::vector<LayoutElement*>& layoutElements,
                      uint64_t pass) {
  if (!obj.activeSelf()) return nullptr;
  Node n{nullptr, nullptr, nullptr};
  std::vector<const ILayoutElement*> elements;
  bool ignore = false;
  for (const auto& c : obj.components()) {
    Component* comp = c.get();
    if (comp->isDestroyed()) continue;
    // Looked up before the enabled test, so a disabled RectTransform still counts.
    if (!n.rect) n.rect = comp->CastTo<RectTransform>();
    if (!comp->enabled() || comp == n.rect) continue;
    if (auto* e = dynamic_cast<const ILayoutElement*>(comp)) {
      elements.push_back(e);
      if (!n.group) n.group = comp->CastTo<LayoutGroup>();
      if (auto* le = comp->CastTo<LayoutElement>()) {
        layoutElements.push_back(le);
        if (le->ignoreLayout) ignore = true;
      }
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
  // Added before the children are visited; Rebuild's bottom-up and top-down loops both rely on
  // this order.
  out.push_back(n);
  for (const auto& ch : obj.children())
    if (RectTransform* c = Gather(*ch, out, layoutElements, pass); c && !c->ignoreLayout_)
      rt.layoutChildren_.push_back(c);
  return &rt;
}
}  // namespace

void LayoutInputs::Clear() {
  groups_.clear();
  fitters_.clear();
  elements_.clear();
  sized_.clear();
  placed_.clear();
}

// Values are appended in a fixed order, so snapshots of one recording can be compared entry by
// entry. On false, `out` may already hold part of the values.
bool LayoutInputs::Snapshot(std::vector<float>& out) const {
  for (const auto& g : groups_) {
    if (!g) return false;
    g->AppendLayoutParameters(out);
  }
  for (const auto& f : fitters_) {
    if (!f) return false;
    out.push_back(static_cast<float>(f->horizontalFit));
    out.push_back(static_cast<float>(f->verticalFit));
  }
  for (const auto& e : elements_) {
    if (!e) return false;
    out.push_back(e->ignoreLayout ? 1.0f : 0.0f);
  }
  // The element lists were gathered by the pass; they hold while no component came or went (which marks
  // a change that is tested before this).
  for (const auto& r : sized_) {
    if (!r) return false;
    for (int axis = 0; axis < 2; ++axis) {
      // Combines the stored lists directly, which needs no current pass stamp and records no size
      // read.
      LayoutSizes s = LayoutUtility::CombineSizes(r->layoutElements_, axis);
      out.insert(out.end(), {s.min, s.preferred, s.flexible});
    }
  }
  for (const auto& r : placed_) {
    if (!r) return false;
    Vector3 p = r->transform().localPosition();
    out.push_back(p.x);
    out.push_back(p.y);
  }
  return true;
}

void LayoutRebuilder::Rebuild(RectTransform& root, LayoutInputs* inputs) {
  std::vector<Node> nodes;
  std::vector<LayoutElement*> layoutElements;
  // A new number makes the cached lists of earlier passes stale at once, without visiting them.
  uint64_t pass = ++RectTransform::currentPass_;
  Gather(root.sceneObject(), nodes, layoutElements, pass);
  // Filled before the early returns, so the recording matches this tree even when there is nothing
  // to lay out.
  if (inputs) {
    inputs->Clear();
    for (LayoutElement* e : layoutElements) inputs->elements_.emplace_back(e);
    for (const Node& n : nodes) {
      if (n.fitter) inputs->fitters_.emplace_back(n.fitter);
      if (!n.group) continue;
      inputs->groups_.emplace_back(n.group);
      for (RectTransform* c : n.rect->layoutChildren_) inputs->placed_.emplace_back(c);
    }
  }
  if (nodes.empty()) return;
  // Anchors first, so every group reads its current rectangle.
  nodes[0].rect->ApplyChain();
  for (size_t i = 1; i < nodes.size(); ++i) nodes[i].rect->Apply();
  bool anyLayout = false;
  for (const Node& n : nodes) anyLayout = anyLayout || n.group || n.fitter;
  if (!anyLayout) return;
  std::vector<const RectTransform*> reads;
  // From here each size query lands in the local `reads`. Recording has to be switched off before
  // that vector goes out of scope.
  if (inputs) LayoutUtility::RecordSizeReads(&reads);
  for (int axis = 0; axis < 2; ++axis) {
    // Sizes bottom-up: pre-order reversed visits children before their parents.
    for (size_t i = nodes.size(); i-- > 0;) {
      if (!nodes[i].group) continue;
      if (axis == 0) nodes[i].group->CalculateLayoutInputHorizontal();
      else
        nodes[i].group->CalculateLayoutInputVertical();
    }
    // Placement top-down: a parent sizes a child before the child places its own children.
    for (Node& n : nodes) {
      if (n.fitter) {
        if (axis == 0) n.fitter->SetLayoutHorizontal();
        else
          n.fitter->SetLayoutVertical();
      }
      // The parent may just have moved or resized this rectangle, or the fitter resized it, so its
      // position is brought up to date before its group places children.
      n.rect->Apply();
      if (n.group) {
        if (axis == 0) n.group->SetLayoutHorizontal();
        else
          n.group->SetLayoutVertical();
      }
    }
  }
  if (inputs) {
    LayoutUtility::RecordSizeReads(nullptr);
    // A rectangle is often read several times, by axis and by caller; sorting and removing
    // duplicates leaves one entry for each.
    std::sort(reads.begin(), reads.end());
    reads.erase(std::unique(reads.begin(), reads.end()), reads.end());
    for (const RectTransform* r : reads) inputs->sized_.emplace_back(const_cast<RectTransform*>(r));
  }
  // Cached lookups hold for this pass only.
  ++RectTransform::currentPass_;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) { Rebuild(rect); }

// The mark is global, so the argument plays no part.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform&) { RectTransform::MarkChanged(); }

}  // namespace engine

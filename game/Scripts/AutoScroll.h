#pragma once
// Horizontal scroll lists of the menus: gliding the content to an item, list entries, and snapping the
// content back to the left edge when shown.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

class AutoScroll : public engine::Component {
 public:
  CD_COMPONENT(AutoScroll, engine::Component)

  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::RectTransform> content;
  float scrollDuration = 0.5f;  ///< seconds; 0 or less jumps at once
  bool scrolling = false;
  engine::Vector2 targetPosition;
  float startTime = 0;

  CD_FIELDS(scrollRect, content, scrollDuration)

  // Lines `target` up with the viewport's left edge over `scrollDuration`.
  void ScrollTo(engine::RectTransform* target);

  void Update() override;
};

class ScrollItem : public engine::Component {
 public:
  CD_COMPONENT(ScrollItem, engine::Component)

  engine::Ref<AutoScroll> autoScroll;
  engine::Ref<engine::RectTransform> rectTransform;

  CD_FIELDS(autoScroll, rectTransform)

  void OnClick() {}
  void Start() override;
};

class LeftAlignFirstElement : public engine::Component {
 public:
  CD_COMPONENT(LeftAlignFirstElement, engine::Component)

  engine::Ref<engine::RectTransform> rectTransform;

  CD_FIELDS(rectTransform)

  void OnEnable() override;
};

#pragma once
// Sizes its own rectangle to the min or preferred size of its content (texts, layout groups).
#include "engine/core/Component.h"

namespace engine {

class ContentSizeFitter final : public Component {
 public:
  CD_COMPONENT(ContentSizeFitter, Component)
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  CD_FIELDS(horizontalFit, verticalFit)

  ContentSizeFitter() { SetReceivesUpdates(false); }
  // Applies the fit along one axis (the layout pass calls it).
  void SetLayoutHorizontal();
  void SetLayoutVertical();
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine

CD_ENUM_NAMES(engine::ContentSizeFitter::FitMode, "Unconstrained", "MinSize", "PreferredSize")

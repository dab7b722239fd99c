#pragma once
// A marker that only shows itself in the editing view.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

class GizmoObject : public engine::Component {
 public:
  CD_COMPONENT(GizmoObject, engine::Component)
  GizmoObject() { SetReceivesUpdates(false); }

  engine::Color GizmoColor = engine::Color::white();
  float GizmoSize = 1;  ///< m, edge of the drawn cube

  CD_FIELDS(GizmoColor, GizmoSize)
};

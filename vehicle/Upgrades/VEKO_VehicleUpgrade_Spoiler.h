#pragma once
// One of a car's spoilers; painted in the body colour through its own renderer's material instance.
#include <string>

#include "engine/math/Color.h"
#include "engine/render/MeshRenderer.h"
#include "vehicle/Base/VEKO_Component.h"

class VEKO_VehicleUpgrade_Spoiler : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_Spoiler, VEKO_Component)

  engine::Ref<engine::MeshRenderer> bodyRenderer;  ///< the spoiler's mesh renderer
  int index = -1;                                  ///< material slot to paint; -1 = not painted
  std::string id = "_BaseColor";                   ///< colour property

  CD_FIELDS(bodyRenderer, index, id)

  void UpdatePaint(engine::Color newColor);
  void Reset() override;
};

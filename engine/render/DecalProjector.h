#pragma once
// Projects a material onto the surfaces inside a box along the object's forward axis.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/AssetField.h"
#include "engine/render/Material.h"

namespace engine {

class DecalProjector : public Component {
 public:
  CD_COMPONENT(DecalProjector, Component)
  DecalProjector() { SetReceivesUpdates(false); }
  ~DecalProjector() override;
  void OnEnable() override;
  void OnDisable() override;

  enum class ScaleMode { ScaleInvariant, InheritFromHierarchy };

  std::shared_ptr<Material> material;
  Vector3 size = Vector3::one();  ///< box width, height and projection depth in metres
  Vector3 pivot{0, 0, 0.5f};      ///< box centre relative to the object, metres
  float drawDistance = 1000;      ///< metres from the camera beyond which it is not drawn
  float fadeScale = 0.9f;         ///< 0..1 of drawDistance where fading starts
  float fadeFactor = 1;           ///< 0..1 opacity
  ScaleMode scaleMode = ScaleMode::ScaleInvariant;
  CD_FIELDS(material, size, pivot, drawDistance, fadeScale, fadeFactor, scaleMode)

  // World-space box the decal covers.
  Bounds worldBounds() const;
  // Opacity for a camera at `distance`: fades from fadeScale × drawDistance to 0 at drawDistance.
  float FadeAt(float distance) const;
};

}  // namespace engine

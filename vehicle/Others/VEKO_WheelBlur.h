#pragma once
// The wheel-blur add-on: a motion-blurred wheel mesh over every wheel, spun with the wheel and faded in with
// wheel speed through the material float "_BlurIntensity".
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "vehicle/Base/VEKO_Component.h"

class VEKO_WheelCollider;

class VEKO_WheelBlur : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_WheelBlur, VEKO_Component)

  struct Wheel {
    engine::Ref<engine::MeshRenderer> blurredWheel;
    engine::Ref<VEKO_WheelCollider> wheelCollider;
    float wheelRPM = 0;  ///< accumulated spin angle, degrees
    std::shared_ptr<engine::Material> material;  ///< the renderer's instance, taken once
    float writtenBlur = -1;                      ///< the blur last written to it
    // The mesh's holder and the holder's parent, kept while the blur's own hierarchy is unchanged.
    uint64_t posedAt = ~uint64_t{0};
    engine::Transform* root = nullptr;
    engine::Transform* holder = nullptr;
    bool posedRight = false;  ///< the side and scale the mesh was last posed for
    float posedScale = 0;
  };

  std::vector<Wheel> blurWheels;
  std::shared_ptr<engine::Material> targetMaterial;
  engine::Vector3 offset{0.1f, 0, 0};  ///< sideways push of each blur mesh, outwards, metres
  float scale = 0.06f;                 ///< uniform local scale of the blur mesh
  float rotationSpeed = 0.25f;         ///< factor on the accumulated spin angle
  std::vector<float> blurIntensities;  ///< smoothed blur per wheel
  float smoothness = 20;

  CD_FIELDS(targetMaterial, offset, scale, rotationSpeed, smoothness)

  void CreateRenderers();
  void DestroyRenderers();
  void DestroyRenderersEditor();
  void Reload();
  void Toggle();

  void StartComponent() override;
  void Update() override;

 private:
  void Place(Wheel& w, engine::Vector3 position, float angle);

  // The car's rotation in the holder's frame, kept while neither has moved (shared by the wheels of a frame).
  const engine::Transform* frameHolder_ = nullptr;
  const engine::Transform* frameBody_ = nullptr;
  uint64_t frameBodyStamp_ = ~uint64_t{0};
  uint64_t frameHolderStamp_ = ~uint64_t{0};
  engine::Quaternion frameToHolder_ = engine::Quaternion::identity();
};

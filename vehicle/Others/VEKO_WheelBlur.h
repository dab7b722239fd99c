#pragma once
// The wheel-blur add-on: a motion-blurred wheel mesh over every wheel, spun with the wheel and faded in with
// wheel speed through the material float "_BlurIntensity".
#include <array>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "vehicle/Base/VEKO_Component.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

class VEKO_CarController;
class VEKO_WheelCollider;

class VEKO_WheelBlur : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_WheelBlur, VEKO_Component)

  // The local poses from a transform up to its car, kept to tell whether what one saw of them still holds: the
  // car moves every frame, the blur's holder in the car hardly ever.
  struct Chain {
    struct Link {
      const engine::Transform* t = nullptr;
      engine::Vector3 position;
      engine::Quaternion rotation;
      engine::Vector3 scale;
    };
    static constexpr int kMaxLinks = 8;
    int count = -1;   ///< -1: nothing kept
    uint64_t at = 0;  ///< the car's structure stamp when kept: while it stands, every kept link is alive and
                      ///< under the same parent (a new parent inside the car is a change of its structure)
    const engine::Transform* from = nullptr;
    const engine::Transform* car = nullptr;
    std::array<Link, kMaxLinks> links{};
    bool Holds(const engine::Transform& start, const engine::Transform& top) const;
    // Keeps the chain again; false when `start` does not hang below `top` within kMaxLinks.
    bool Keep(const engine::Transform& start, const engine::Transform& top);
  };

  struct Wheel {
    engine::Ref<engine::MeshRenderer> blurredWheel;
    engine::Ref<VEKO_WheelCollider> wheelCollider;
    float wheelRPM = 0;                          ///< accumulated spin angle, degrees
    float writtenBlur = -1;                      ///< the blur last written to the material
    std::shared_ptr<engine::Material> material;  ///< the renderer's instance, taken once
    float* blurSlot = nullptr;  ///< its blur float, kept while that is the first or last entry of its float map
    // The mesh's holder and the holder's parent, kept while the blur's own hierarchy is unchanged.
    uint64_t posedAt = ~uint64_t{0};
    engine::Transform* root = nullptr;
    engine::Transform* holder = nullptr;
    bool posedRight = false;  ///< the side and scale the mesh was last posed for
    float posedScale = 0;
    // The camber turn last made, for the side and angle it was made for.
    float camberFor = 0;
    float camberSide = 0;
    engine::Quaternion camberTurn = engine::Quaternion::identity();
    veko::SteerTurn steerTurn;
    // The root's local pose as last written (the rotation as given and as the transform keeps it).
    bool rootPosed = false;
    engine::Vector3 rootPosition;
    engine::Quaternion rootGiven, rootKept;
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
  // The blur's holder and root, found again only when the blur's own hierarchy changed: true when found again.
  bool FindHolder(Wheel& w, engine::MeshRenderer& r);
  // Writes the pose from the wheel's point in the holder's frame and the car's rotation seen from the holder
  // (nullptr: the holder turns with the car).
  void Pose(Wheel& w, engine::MeshRenderer& r, VEKO_WheelCollider& wheel, engine::Vector3 local,
            const engine::Quaternion* carToHolder, bool restructured, float angle, float steer);
  void PlaceAt(Wheel& w, engine::MeshRenderer& r, VEKO_WheelCollider& wheel, VEKO_CarController& car,
               engine::Vector3 position, bool restructured, float angle);
  // World points to the holder's frame for this update, through the car's pose and the kept holder chain;
  // false when the holder does not hang below the car.
  bool HolderFrame(const engine::Transform& holder, const engine::Transform& car);

  Chain holderChain_;
  engine::Matrix4x4 holderFromCar_;  ///< the car's frame seen from the holder, kept with the chain
  engine::Quaternion carToHolder_ = engine::Quaternion::identity();
  engine::Matrix4x4 worldToHolder_;                   ///< for this update
  const engine::Transform* checkedHolder_ = nullptr;  ///< the holder checked in this update
  bool holderHolds_ = false;
  bool holderIsCar_ = false;  ///< every kept link of the holder chain is unmoved and unscaled
};

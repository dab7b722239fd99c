#pragma once
// Base of the car hub: one cached accessor per vehicle part, each found again while its cache is empty.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class IVEKO_Component;
class IVEKO_UpgradeComponent;
class VEKO_Settings;
class VEKO_CarController;
class VEKO_Input;
class VEKO_Engine;
class VEKO_Clutch;
class VEKO_Gearbox;
class VEKO_Differential;
class VEKO_Axles;
class VEKO_Axle;
class VEKO_AeroDynamics;
class VEKO_Audio;
class VEKO_Lights;
class VEKO_Stability;
class VEKO_Damage;
class VEKO_Particles;
class VEKO_OtherAddons;
class VEKO_WheelCollider;
class VEKO_Customizer;
class VEKO_Lod;
class VEKO_Component;
namespace engine {
class RigidBody;
}

class VEKO_MainComponent : public engine::Component {
 public:
  CD_COMPONENT(VEKO_MainComponent, engine::Component)

  using AxleList = std::vector<engine::Ref<VEKO_Axle>>;
  using WheelList = std::vector<engine::Ref<VEKO_WheelCollider>>;

  // Read by the parts many times a step: a live cache answers inline, an empty one is filled again.
  VEKO_Settings* VEKOSettings();
  VEKO_CarController* CarController() {
    if (void* hit = Seen(kCarPart)) return static_cast<VEKO_CarController*>(hit);
    return FindCarController();
  }
  engine::RigidBody* Rigid() {
    if (void* hit = Seen(kRigidPart)) return static_cast<engine::RigidBody*>(hit);
    return FindRigid();
  }
  VEKO_Engine* Engine() { return Read(engine_, kEnginePart); }
  VEKO_Clutch* Clutch() { return Read(clutch_, kClutchPart); }
  VEKO_Gearbox* Gearbox() { return Read(gearbox_, kGearboxPart); }
  VEKO_Differential* Differential() { return Read(differential_, kDifferentialPart); }
  VEKO_Axles* AxleManager() { return Read(axles_, kAxlesPart); }
  VEKO_AeroDynamics* AeroDynamics() { return Read(aero_, kAeroPart); }
  VEKO_Input* Inputs() { return Read(inputs_, kInputsPart); }
  VEKO_Audio* Audio() { return Read(audio_, kAudioPart); }
  VEKO_Lights* Lights() { return Read(lights_, kLightsPart); }
  VEKO_Stability* Stability() { return Read(stability_, kStabilityPart); }
  VEKO_Damage* Damage() { return Read(damage_, kDamagePart); }
  VEKO_Particles* Particles() { return Read(particles_, kParticlesPart); }
  VEKO_Customizer* Customizer() { return Read(customizer_, kCustomizerPart); }
  VEKO_Lod* LOD() { return Read(lod_, kLodPart); }
  VEKO_OtherAddons* OtherAddonsManager() { return Read(otherAddons_, kAddonsPart); }
  // Every wheel below the root, inactive ones included; searched again while empty.
  const WheelList& AllWheelColliders();
  // Chosen again on every read: the axle whose left wheel sits furthest forward / back; nullptr below 2 axles.
  VEKO_Axle* FrontAxle();
  VEKO_Axle* RearAxle();
  // Refilled on every read from the axle manager's list; the same list object each time.
  AxleList& PoweredAxles();
  AxleList& BrakedAxles();
  AxleList& SteeredAxles();
  AxleList& HandbrakedAxles();

  // Setters only store the value.
  void CarController(VEKO_CarController* v);
  void Engine(VEKO_Engine* v);
  void Clutch(VEKO_Clutch* v);
  void Gearbox(VEKO_Gearbox* v);
  void Differential(VEKO_Differential* v);
  void AxleManager(VEKO_Axles* v);
  void AeroDynamics(VEKO_AeroDynamics* v);
  void Inputs(VEKO_Input* v);
  void Audio(VEKO_Audio* v);
  void Lights(VEKO_Lights* v);
  void Stability(VEKO_Stability* v);
  void Damage(VEKO_Damage* v);
  void Particles(VEKO_Particles* v);
  void Customizer(VEKO_Customizer* v);
  void LOD(VEKO_Lod* v);
  void OtherAddonsManager(VEKO_OtherAddons* v);
  void AllWheelColliders(WheelList v);

  // Resolves every accessor and initialises every part below the root.
  void GetAllComponents();
  // Clears the hub's run-time read-outs and inputs.
  void ResetVehicle();

  const std::vector<IVEKO_Component*>& components() const { return components_; }
  const std::vector<IVEKO_UpgradeComponent*>& upgradeComponents() const { return upgradeComponents_; }

  void Awake() override { GetAllComponents(); }

 protected:
  // For the hub's one walk over the axles a frame: the list PoweredAxles() refills, and the handle
  // FrontAxle() sets again when its choice changes.
  AxleList& poweredAxleList() { return poweredAxles_; }
  void KeepFrontAxle(VEKO_Axle* chosen);

 private:
  friend class VEKO_Component;
  // The parts read in every physics step as well as in the frame come first, on the counter's line.
  enum Part {
    kRigidPart,
    kAxlesPart,
    kGearboxPart,
    kEnginePart,
    kInputsPart,
    kClutchPart,
    kDifferentialPart,
    kCarPart,
    kAeroPart,
    kAudioPart,
    kLightsPart,
    kStabilityPart,
    kDamagePart,
    kParticlesPart,
    kAddonsPart,
    kCustomizerPart,
    kLodPart,
    kPartCount
  };
  // A part's address as its handle last gave it, while the hub's object has seen no change below it (an
  // object or component added, removed, moved or destroyed there bumps its subtree count) and no slot was
  // set: then a read touches neither the handle nor the part's life record. The addresses sit together,
  // so the many reads of a step share a line or two.
  void* Seen(Part p) const { return partsAt_ == sceneObject().subtreeChangeCount() ? seen_[p] : nullptr; }
  // Keeps the address of a live part found through its handle; only a part below the hub, whose loss or
  // move the hub's count shows.
  void Keep(Part p, const engine::Component& part, void* address);
  void ForgetParts() { partsAt_ = UINT64_MAX; }
  template <class T>
  T* Read(engine::Ref<T>& cache, Part p) {
    if (void* hit = Seen(p)) return static_cast<T*>(hit);
    return Find(cache, p);
  }
  // Reads the handle; fills an empty one from the root's direct children.
  template <class T>
  T* Find(engine::Ref<T>& cache, Part p);
  template <class T, class Look>
  T* Find(engine::Ref<T>& cache, Part p, Look look);
  VEKO_CarController* FindCarController();
  engine::RigidBody* FindRigid();
  // The axle whose left wheel sits furthest forward (back), the last of equals; nullptr when none has one.
  VEKO_Axle* ChooseEndAxle(const AxleList& list, bool front);
  AxleList& RefillAxles(AxleList& list, bool VEKO_Axle::*flag);

  // On a line of its own with the first seven addresses.
  alignas(64) uint64_t partsAt_ = UINT64_MAX;
  void* seen_[kPartCount] = {};
  VEKO_Settings* settings_ = nullptr;
  std::vector<IVEKO_Component*> components_;
  std::vector<IVEKO_UpgradeComponent*> upgradeComponents_;
  engine::Ref<VEKO_CarController> carController_;
  engine::Ref<engine::RigidBody> rigid_;
  engine::Ref<VEKO_Input> inputs_;
  engine::Ref<VEKO_Engine> engine_;
  engine::Ref<VEKO_Clutch> clutch_;
  engine::Ref<VEKO_Gearbox> gearbox_;
  engine::Ref<VEKO_Differential> differential_;
  engine::Ref<VEKO_Axles> axles_;
  engine::Ref<VEKO_Axle> axleFront_;
  engine::Ref<VEKO_Axle> axleRear_;
  AxleList poweredAxles_;
  AxleList brakedAxles_;
  AxleList steeredAxles_;
  AxleList handbrakedAxles_;
  engine::Ref<VEKO_AeroDynamics> aero_;
  engine::Ref<VEKO_Audio> audio_;
  engine::Ref<VEKO_Lights> lights_;
  engine::Ref<VEKO_Stability> stability_;
  engine::Ref<VEKO_Damage> damage_;
  engine::Ref<VEKO_Particles> particles_;
  engine::Ref<VEKO_OtherAddons> otherAddons_;
  WheelList allWheelColliders_;
  engine::Ref<VEKO_Customizer> customizer_;
  engine::Ref<VEKO_Lod> lod_;
};

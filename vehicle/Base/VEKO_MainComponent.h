#pragma once
// Base of the car hub: one cached accessor per vehicle part, each found again while its cache is empty.
#include <vector>

#include <cstdint>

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

// A part handle of the hub with the part's address kept beside it. The address answers while the hub's
// object has seen no change below it (an object or component added, removed, moved or destroyed bumps its
// subtree count), so a read touches neither the handle's life record nor the handle: a car asks for its
// parts a few hundred times a step.
template <class T>
struct VEKO_PartSlot {
  engine::Ref<T> ref;
  T* seen = nullptr;    ///< ref's target below the hub when `at` was taken; nullptr asks the handle
  uint64_t at = 0;      ///< the hub object's subtree count when `seen` was taken
  void Reset(T* target = nullptr) {
    ref.Reset(target);
    seen = nullptr;
  }
  T* get() const { return ref.get(); }
};

class VEKO_MainComponent : public engine::Component {
 public:
  CD_COMPONENT(VEKO_MainComponent, engine::Component)

  using AxleList = std::vector<engine::Ref<VEKO_Axle>>;
  using WheelList = std::vector<engine::Ref<VEKO_WheelCollider>>;

  // Read by the parts many times a step: a live cache answers inline, an empty one is filled again.
  VEKO_Settings* VEKOSettings();
  VEKO_CarController* CarController() {
    if (VEKO_CarController* hit = Seen(carController_)) return hit;
    return FindCarController();
  }
  engine::RigidBody* Rigid() {
    if (engine::RigidBody* hit = Seen(rigid_)) return hit;
    return FindRigid();
  }
  VEKO_Engine* Engine() { return Read(engine_); }
  VEKO_Clutch* Clutch() { return Read(clutch_); }
  VEKO_Gearbox* Gearbox() { return Read(gearbox_); }
  VEKO_Differential* Differential() { return Read(differential_); }
  VEKO_Axles* AxleManager() { return Read(axles_); }
  VEKO_AeroDynamics* AeroDynamics() { return Read(aero_); }
  VEKO_Input* Inputs() { return Read(inputs_); }
  VEKO_Audio* Audio() { return Read(audio_); }
  VEKO_Lights* Lights() { return Read(lights_); }
  VEKO_Stability* Stability() { return Read(stability_); }
  VEKO_Damage* Damage() { return Read(damage_); }
  VEKO_Particles* Particles() { return Read(particles_); }
  VEKO_Customizer* Customizer() { return Read(customizer_); }
  VEKO_Lod* LOD() { return Read(lod_); }
  VEKO_OtherAddons* OtherAddonsManager() { return Read(otherAddons_); }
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

 private:
  friend class VEKO_Component;
  template <class T>
  T* Seen(const VEKO_PartSlot<T>& slot) const {
    return slot.seen && slot.at == sceneObject().subtreeChangeCount() ? slot.seen : nullptr;
  }
  // Keeps the address of a live part found through the handle; only a part below the hub, whose loss or
  // move the hub's count shows.
  template <class T>
  T* Keep(VEKO_PartSlot<T>& slot, T* hit);
  template <class T>
  T* Read(VEKO_PartSlot<T>& cache) {
    if (T* hit = Seen(cache)) return hit;
    return Find(cache);
  }
  // Reads the handle; fills an empty one from the root's direct children.
  template <class T>
  T* Find(VEKO_PartSlot<T>& cache);
  VEKO_CarController* FindCarController();
  engine::RigidBody* FindRigid();
  VEKO_Axle* ChooseEndAxle(bool front);
  AxleList& RefillAxles(AxleList& list, bool VEKO_Axle::*flag);

  VEKO_Settings* settings_ = nullptr;
  std::vector<IVEKO_Component*> components_;
  std::vector<IVEKO_UpgradeComponent*> upgradeComponents_;
  VEKO_PartSlot<VEKO_CarController> carController_;
  VEKO_PartSlot<engine::RigidBody> rigid_;
  VEKO_PartSlot<VEKO_Input> inputs_;
  VEKO_PartSlot<VEKO_Engine> engine_;
  VEKO_PartSlot<VEKO_Clutch> clutch_;
  VEKO_PartSlot<VEKO_Gearbox> gearbox_;
  VEKO_PartSlot<VEKO_Differential> differential_;
  VEKO_PartSlot<VEKO_Axles> axles_;
  engine::Ref<VEKO_Axle> axleFront_;
  engine::Ref<VEKO_Axle> axleRear_;
  AxleList poweredAxles_;
  AxleList brakedAxles_;
  AxleList steeredAxles_;
  AxleList handbrakedAxles_;
  VEKO_PartSlot<VEKO_AeroDynamics> aero_;
  VEKO_PartSlot<VEKO_Audio> audio_;
  VEKO_PartSlot<VEKO_Lights> lights_;
  VEKO_PartSlot<VEKO_Stability> stability_;
  VEKO_PartSlot<VEKO_Damage> damage_;
  VEKO_PartSlot<VEKO_Particles> particles_;
  VEKO_PartSlot<VEKO_OtherAddons> otherAddons_;
  WheelList allWheelColliders_;
  VEKO_PartSlot<VEKO_Customizer> customizer_;
  VEKO_PartSlot<VEKO_Lod> lod_;
};

#pragma once
// Base of every vehicle part: finds its car hub above it, registers with it and reloads when switched.
#include "engine/core/Component.h"
#include "vehicle/Base/IVEKO_Component.h"

class VEKO_Settings;
class VEKO_GroundMaterials;
class VEKO_SceneManager;
class VEKO_CarController;

class VEKO_Component : public engine::Component, public IVEKO_Component {
 public:
  CD_COMPONENT(VEKO_Component, engine::Component)

  // Part hooks, in slot order.
  void Initialize(VEKO_CarController* car) override;
  virtual void ReloadOnEnable();
  virtual void AttachToCarController();
  virtual void StartComponent();
  virtual void ReloadOnDisable();

  VEKO_Settings* VEKOSettings();
  // In line once found: the wheels ask for it every physics step.
  VEKO_GroundMaterials* VEKOGroundMaterials() { return groundMaterials_ ? groundMaterials_ : FindGroundMaterials(); }
  VEKO_SceneManager* VEKOSceneManager();
  // The car hub above this part; found and registered with on first read. Asked by every part many times
  // a step, so a live hub answers inline with one look at its handle.
  VEKO_CarController* CarController() {
    if (VEKO_CarController* hit = carController_.get()) return hit;
    return FindCarController();
  }
  void CarController(VEKO_CarController* car);

  // Files `component` into `car`'s matching slot.
  void Register(VEKO_CarController* car, VEKO_Component* component);
  // Runs the reload step of this part's kind.
  void CheckOnEnableDisable();

  // The engine's lifecycle drives the part hooks.
  void Awake() override { AttachToCarController(); }
  void OnEnable() override { ReloadOnEnable(); }
  void Start() override { StartComponent(); }
  void OnDisable() override { ReloadOnDisable(); }

  // "Object (Type)", as log lines name a component.
  std::string DisplayName() const;

 private:
  VEKO_Settings* settings_ = nullptr;
  VEKO_GroundMaterials* groundMaterials_ = nullptr;
  VEKO_GroundMaterials* FindGroundMaterials();
  engine::Ref<VEKO_SceneManager> sceneManager_;
  VEKO_CarController* FindCarController();

  engine::Ref<VEKO_CarController> carController_;
};

/*
 * Input leaves this class in two forms. Continuous values go into one record shared by pointer,
 * while momentary commands go out through static events, which can be subscribed to before a
 * manager exists. Polled keys, bound actions and scene wiring by name meet in the same command
 * methods, so a subscriber cannot tell which of them sent a command. The manager attaches its
 * action callbacks only once an asset is available, and keeps a private list of them so they can
 * be detached before it goes away.
 */
#pragma once
// The one reader of the player's devices: fills the shared input record each frame and raises the command events.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "vehicle/Base/VEKO_Singleton.h"
#include "vehicle/Event/VEKO_EventList.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"
#include "vehicle/Vehicle/VEKO_Inputs.h"

// Per-frame values and commands have different timing: the record shows the state at the last
// read, while an event runs its subscribers during the command call itself.
class VEKO_InputManager : public VEKO_Singleton<VEKO_InputManager> {
 public:
  CD_COMPONENT(VEKO_InputManager, VEKO_Singleton<VEKO_InputManager>)
  using Context = engine::InputAction::CallbackContext;

  using onGearShiftedUp = std::function<void()>;
  using onGearShiftedDown = std::function<void()>;
  using onGearShiftedTo = std::function<void(int)>;
  using onGearShiftedToN = std::function<void()>;
  using onGearToggle = std::function<void(VEKO_Gearbox::TransmissionType)>;
  using onAutomaticGear = std::function<void(VEKO_Gearbox::SemiAutomaticDNRPGear)>;
  using onChangedCamera = std::function<void()>;
  using onLookBackCamera = std::function<void(bool)>;
  using onHoldOrbitCamera = std::function<void(bool)>;
  using onPressedLowBeamLights = std::function<void()>;
  using onPressedHighBeamLights = std::function<void()>;
  using onPressedLeftIndicatorLights = std::function<void()>;
  using onPressedRightIndicatorLights = std::function<void()>;
  using onPressedIndicatorLights = std::function<void()>;
  using onStartEngine = std::function<void()>;
  using onStopEngine = std::function<void()>;
  using onSteeringHelper = std::function<void()>;
  using onTractionHelper = std::function<void()>;
  using onAngularDragHelper = std::function<void()>;
  using onABS = std::function<void()>;
  using onESP = std::function<void()>;
  using onTCS = std::function<void()>;
  using onRecord = std::function<void()>;
  using onReplay = std::function<void()>;
  using onTrailerDetach = std::function<void()>;
  using onOptions = std::function<void()>;

  // Subscribe with E.Subscribe(callback) and unsubscribe with E.Unsubscribe(id); they live for the whole run.
  static inline VEKO_EventList<> OnGearShiftedUp;
  static inline VEKO_EventList<> OnGearShiftedDown;
  // Neutral is not sent here but through OnGearShiftedToN, so a listener that follows the gear
  // must subscribe to both.
  static inline VEKO_EventList<int> OnGearShiftedTo;  ///< 0..5 first to sixth, -1 reverse, -2 released
  static inline VEKO_EventList<> OnGearShiftedToN;
  static inline VEKO_EventList<VEKO_Gearbox::TransmissionType> OnGearToggle;
  static inline VEKO_EventList<VEKO_Gearbox::SemiAutomaticDNRPGear> OnAutomaticGear;
  static inline VEKO_EventList<> OnChangedCamera;
  // Carries the wanted state, not a toggle. The same value can arrive many times in a row, so
  // subscribers should set their state from it and not flip it.
  static inline VEKO_EventList<bool> OnLookBackCamera;
  static inline VEKO_EventList<bool> OnHoldOrbitCamera;
  static inline VEKO_EventList<> OnPressedLowBeamLights;
  static inline VEKO_EventList<> OnPressedHighBeamLights;
  static inline VEKO_EventList<> OnPressedLeftIndicatorLights;
  static inline VEKO_EventList<> OnPressedRightIndicatorLights;
  static inline VEKO_EventList<> OnPressedIndicatorLights;
  // Starting and stopping are separate events, and neither carries the engine's current state. A
  // subscriber that wants one button to do both must decide that itself.
  static inline VEKO_EventList<> OnStartEngine;
  static inline VEKO_EventList<> OnStopEngine;
  static inline VEKO_EventList<> OnSteeringHelper;
  static inline VEKO_EventList<> OnTractionHelper;
  static inline VEKO_EventList<> OnAngularDragHelper;
  static inline VEKO_EventList<> OnABS;
  static inline VEKO_EventList<> OnESP;
  static inline VEKO_EventList<> OnTCS;
  static inline VEKO_EventList<> OnRecord;
  static inline VEKO_EventList<> OnReplay;
  static inline VEKO_EventList<> OnTrailerDetach;
  static inline VEKO_EventList<> OnOptions;

  // Awake and OverrideInputs replace this pointer. Code that keeps an old copy stops seeing
  // updates after that, so fetch it again through GetInputs instead of storing it for long.
  std::shared_ptr<VEKO_Inputs> inputs = std::make_shared<VEKO_Inputs>();  ///< shared with every player car
  // Empty until the first action read succeeds, and then kept. A settings record that is swapped
  // later has no effect here until Awake clears the pointer.
  std::shared_ptr<engine::InputActionAsset> inputActionsInstance;         ///< the asset whose actions are read
  // Blocks the reading done in Update only; calling KeyboardInputs or MobileInputs directly still
  // writes into the record.
  bool overrideInputs = false;  ///< while true no device value is written into `inputs`

  CD_FIELDS(overrideInputs)

  // Commands: each raises its event when it has a subscriber.
  void StartEngine();
  void StopEngine();
  void GearShiftUp();
  void GearShiftDown();
  void GearShiftToN();
  // The two gear selector commands take an enum value and are not in the table of methods callable
  // by name.
  void ToggleGear(VEKO_Gearbox::TransmissionType transmissionType);
  void AutomaticGear(VEKO_Gearbox::SemiAutomaticDNRPGear semiAutomaticDNRPGear);
  void ChangeCamera();
  // Pass true while looking back and false when done; the manager stores no camera state of its
  // own.
  void LookBackCamera(bool state);
  void HoldOrbitCamera(bool state);
  void LowBeamHeadlights();
  void HighBeamHeadlights();
  void IndicatorLeftlights();
  void IndicatorRightlights();
  void Indicatorlights();
  void SteeringHelper();
  void TractionHelper();
  void AngularDragHelper();
  void ABS();
  void ESP();
  void TCS();
  void Record();
  void Replay();
  void TrailDetach();
  void Options();

  // Input-action callbacks; the context is ignored.
  void StartEngine(const Context&) { StartEngine(); }
  // These overloads exist so that a command can be bound to an action, whose handlers receive a
  // context. Each one forwards to the plain form, so changing the plain form changes both.
  void StopEngine(const Context&) { StopEngine(); }
  void GearShiftUp(const Context&) { GearShiftUp(); }
  void GearShiftDown(const Context&) { GearShiftDown(); }
  void GearShiftToN(const Context&) { GearShiftToN(); }
  void ChangeCamera(const Context&) { ChangeCamera(); }
  void LowBeamHeadlights(const Context&) { LowBeamHeadlights(); }
  void HighBeamHeadlights(const Context&) { HighBeamHeadlights(); }
  void IndicatorLeftlights(const Context&) { IndicatorLeftlights(); }
  void IndicatorRightlights(const Context&) { IndicatorRightlights(); }
  void Indicatorlights(const Context&) { Indicatorlights(); }
  void SteeringHelper(const Context&) { SteeringHelper(); }
  void TractionHelper(const Context&) { TractionHelper(); }
  void AngularDragHelper(const Context&) { AngularDragHelper(); }
  void ABS(const Context&) { ABS(); }
  void ESP(const Context&) { ESP(); }
  void TCS(const Context&) { TCS(); }
  void Record(const Context&) { Record(); }
  void Replay(const Context&) { Replay(); }
  void TrailDetach(const Context&) { TrailDetach(); }
  // The performed and canceled pairs turn the two phases of one action into a single bool command.
  void LookBackCameraPerformed(const Context&) { LookBackCamera(true); }
  void LookBackCameraCanceled(const Context&) { LookBackCamera(false); }
  void HoldOrbitCameraPerformed(const Context&) { HoldOrbitCamera(true); }
  void HoldOrbitCameraCanceled(const Context&) { HoldOrbitCamera(false); }
  static void NGear_performed(const Context&);
  static void _1stGear_performed(const Context&);
  static void _2ndGear_performed(const Context&);
  static void _3rdGear_performed(const Context&);
  static void _4thGear_performed(const Context&);
  static void _5thGear_performed(const Context&);
  static void _6thGear_performed(const Context&);
  static void _RGear_performed(const Context&);
  static void _Gear_canceled(const Context&);

  // The shared record.
  std::shared_ptr<VEKO_Inputs> GetInputs() const { return inputs; }
  // The manager adopts `overriddenInputs` as its record and stops writing device values into it.
  void OverrideInputs(std::shared_ptr<VEKO_Inputs> overriddenInputs);
  // Only the flag is cleared. The adopted record stays in use, so from the next Update device
  // values are written into the object the caller handed over.
  void DisableOverrideInputs() { overrideInputs = false; }
  // Write device values into the record and return it.
  std::shared_ptr<VEKO_Inputs> KeyboardInputs();
  // Writes five of the record's fields and leaves clutch and mouse as they were, whereas
  // KeyboardInputs fills those as well once its source is available.
  std::shared_ptr<VEKO_Inputs> MobileInputs();

  // Zero-argument commands by name, for scene wiring (overloads are resolved here).
  static void RegisterMethods_(engine::MethodTable& t);

  void Awake() override;
  // Chooses the source anew each frame, so switching the mobile controller on or off in the
  // settings takes effect at the next call.
  void Update() override;
  // Detaches the action callbacks; the shared asset itself is neither disabled nor changed
  // otherwise.
  void OnDestroy() override;

 private:
  // Adds to the list without checking for earlier entries, so it must run once per obtained asset.
  void RegisterActionCallbacks();
  void UnregisterActionCallbacks();
  // Returns null for any index outside the asset, negative ones included, so callers must check
  // the result.
  engine::InputAction* ActionAt(int map, int action) const;
  float ReadFloat(int map, int action) const;

  // What is needed to undo one binding: the action, the id its event list gave back, and which of
  // the two lists that was.
  struct Registration {
    // Not owned. Valid while inputActionsInstance holds the asset, so entries must be removed
    // before that pointer is released.
    engine::InputAction* action;
    engine::HandlerId id;
    bool canceled;
  };
  std::vector<Registration> registrations_;
};

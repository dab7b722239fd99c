/*
 * Gives the package one shared set of event lists, each with a small function that raises it.
 * Listeners subscribe on the list itself, while senders call the matching Event_ function, which
 * runs the callbacks one after another on the sender's thread before it returns. A callback
 * unsubscribed while a raise is under way can still be called by that raise, because the raise
 * works on a snapshot.
 */
#pragma once
// The vehicle package's static event hub: cars, cameras and dashboards announce themselves and changes here.
#include <functional>
#include <string>

#include "vehicle/Event/VEKO_EventList.h"

class VEKO_CarController;
class VEKO_Camera;
class VEKO_UIManager;
namespace engine {
// A declaration is enough here, since collisions are only passed by reference.
class Collision;
}

class VEKO_Events {
 public:
  using onVEKOSpawned = std::function<void(VEKO_CarController*)>;
  using onVEKODestroyed = std::function<void(VEKO_CarController*)>;
  using onVEKOAISpawned = std::function<void(VEKO_CarController*)>;
  using onVEKOAIDestroyed = std::function<void(VEKO_CarController*)>;
  using onVEKOCollision = std::function<void(VEKO_CarController*, const engine::Collision&)>;
  using onVEKOCameraSpawned = std::function<void(VEKO_Camera*)>;
  using onVEKOUISpawned = std::function<void(VEKO_UIManager*)>;
  using onVEKOUIDestroyed = std::function<void(VEKO_UIManager*)>;
  using onVEKOUIInformer = std::function<void(const std::string&)>;
  using onBehaviorChanged = std::function<void()>;
  using onVehicleChanged = std::function<void()>;
  using onVehicleChangedToVehicle = std::function<void(VEKO_CarController*)>;

  // Subscribe with E.Subscribe(callback), unsubscribe with E.Unsubscribe(id).
  static inline VEKO_EventList<VEKO_CarController*> OnVEKOSpawned;
  // Cars travel as raw pointers and the list takes no ownership, so a listener that stores one
  // must drop it when the car goes away.
  static inline VEKO_EventList<VEKO_CarController*> OnVEKODestroyed;
  static inline VEKO_EventList<VEKO_CarController*> OnVEKOAISpawned;
  static inline VEKO_EventList<VEKO_CarController*> OnVEKOAIDestroyed;
  // The collision is borrowed from the sender; copy what is needed during the callback instead of
  // keeping the reference.
  static inline VEKO_EventList<VEKO_CarController*, const engine::Collision&> OnVEKOCollision;
  static inline VEKO_EventList<VEKO_Camera*> OnVEKOCameraSpawned;
  static inline VEKO_EventList<VEKO_UIManager*> OnVEKOUISpawned;
  static inline VEKO_EventList<VEKO_UIManager*> OnVEKOUIDestroyed;
  // The text is passed by reference too, so a listener that shows it later needs its own copy.
  static inline VEKO_EventList<const std::string&> OnVEKOUIInformer;
  static inline VEKO_EventList<> OnBehaviorChanged;
  // This list and the one that carries the car are independent: raising one doesn't raise the
  // other.
  static inline VEKO_EventList<> OnVehicleChanged;
  static inline VEKO_EventList<VEKO_CarController*> OnVehicleChangedToVehicle;

  static void Event_OnVEKOSpawned(VEKO_CarController* car) { OnVEKOSpawned.Raise(car); }
  static void Event_OnVEKODestroyed(VEKO_CarController* car) { OnVEKODestroyed.Raise(car); }
  static void Event_OnVEKOAISpawned(VEKO_CarController* car) { OnVEKOAISpawned.Raise(car); }
  static void Event_OnVEKOAIDestroyed(VEKO_CarController* car) { OnVEKOAIDestroyed.Raise(car); }
  static void Event_OnVEKOCollision(VEKO_CarController* car, const engine::Collision& collision) {
    OnVEKOCollision.Raise(car, collision);
  }
  static void Event_OnVEKOCameraSpawned(VEKO_Camera* camera) { OnVEKOCameraSpawned.Raise(camera); }
  static void Event_OnVEKOUISpawned(VEKO_UIManager* ui) { OnVEKOUISpawned.Raise(ui); }
  static void Event_OnVEKOUIDestroyed(VEKO_UIManager* ui) { OnVEKOUIDestroyed.Raise(ui); }
  static void Event_OnVEKOUIInformer(const std::string& info) { OnVEKOUIInformer.Raise(info); }
  static void Event_OnBehaviorChanged() { OnBehaviorChanged.Raise(); }
  static void Event_OnVehicleChanged() { OnVehicleChanged.Raise(); }
  static void Event_OnVehicleChangedToVehicle(VEKO_CarController* car) { OnVehicleChangedToVehicle.Raise(car); }
};

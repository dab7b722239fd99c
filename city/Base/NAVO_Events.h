/*
 * Declares one static list of handlers per game event and, for each, a function that raises it.
 * Code that wants to react subscribes to a list; code that reports something calls the matching
 * Event_ function. The lists are inline statics, so the whole program shares one of each, and they
 * outlive a scene. A subscriber with a shorter life must keep its id and unsubscribe in time.
 */
#pragma once
// The game framework's static event hub: each raise calls the handlers, then writes one fixed log line.
#include <functional>

#include "city/Base/NAVO_GameStates.h"
#include "vehicle/Event/VEKO_EventList.h"

// A forward declaration is enough, as only pointers to the player pass through here.
class NAVO_Player;

// Raise through the Event_ functions: calling Raise on a list directly skips the log line and, for
// a changed or completed mission, the traffic signal.
class NAVO_Events {
 public:
  using onMoneyChanged = std::function<void()>;
  using onDiamondChanged = std::function<void()>;
  using onVehicleChangedMM = std::function<void()>;
  using onGameStateChanged = std::function<void(NAVO_GameStates::GameState)>;
  using onMissionStarted = std::function<void()>;
  using onMissionCountdownStarted = std::function<void()>;
  using onMissionChanged = std::function<void()>;
  using onMissionCompleted = std::function<void()>;
  using onPlayerSpawned = std::function<void(NAVO_Player*)>;
  using onPlayerDied = std::function<void(NAVO_Player*)>;
  using onPlayerBusted = std::function<void(NAVO_Player*)>;
  using onPlayerReleased = std::function<void(NAVO_Player*)>;
  using onCollision = std::function<void(float)>;
  using onQualityChanged = std::function<void()>;
  using onAudioChanged = std::function<void()>;
  using onPaused = std::function<void()>;
  using onResumed = std::function<void()>;
  using onMainMenu = std::function<void()>;

  // Subscribe with E.Subscribe(handler), which returns the id that E.Unsubscribe(id) takes.
  static inline VEKO_EventList<> OnMoneyChanged;
  // Raised by Event_OnMoneyDiamond, whose name does not match the list's.
  static inline VEKO_EventList<> OnDiamondChanged;
  static inline VEKO_EventList<> OnVehicleChangedMM;
  // Carries the new state only; a handler that needs the previous one has to remember it.
  static inline VEKO_EventList<NAVO_GameStates::GameState> OnGameStateChanged;
  static inline VEKO_EventList<> OnMissionStarted;
  static inline VEKO_EventList<> OnMissionCountdownStarted;
  static inline VEKO_EventList<> OnMissionChanged;
  static inline VEKO_EventList<> OnMissionCompleted;
  // The four player events pass a plain pointer, so a handler that keeps it must check that the
  // object is still alive before later use.
  static inline VEKO_EventList<NAVO_Player*> OnLocalPlayerSpawned;
  static inline VEKO_EventList<NAVO_Player*> OnLocalPlayerWrecked;
  static inline VEKO_EventList<NAVO_Player*> OnLocalPlayerBusted;
  static inline VEKO_EventList<NAVO_Player*> OnLocalPlayerReleased;
  // Carries the impulse exactly as the caller gave it.
  static inline VEKO_EventList<float> OnCollision;
  static inline VEKO_EventList<> OnQualityChanged;
  static inline VEKO_EventList<> OnAudioChanged;
  static inline VEKO_EventList<> OnPaused;
  // NAVO::ResumeGame raises this after time scale and volume are restored.
  static inline VEKO_EventList<> OnResumed;
  static inline VEKO_EventList<> OnMainMenu;

  static void Event_OnMoneyChanged();
  static void Event_OnMoneyDiamond();
  static void Event_OnVehicleChangedMM();
  static void Event_GameStateChanged(NAVO_GameStates::GameState gameState);
  static void Event_OnMissionStarted();
  static void Event_OnMissionCountdownStarted();
  static void Event_OnMissionChanged();
  static void Event_OnMissionCompleted();
  static void Event_OnLocalPlayerSpawned(NAVO_Player* player);
  static void Event_OnLocalPlayerWrecked(NAVO_Player* player);
  static void Event_OnLocalPlayerBusted(NAVO_Player* player);
  static void Event_OnLocalPlayerReleased(NAVO_Player* player);
  static void Event_OnCollision(float impulse);
  static void Event_OnQualityChanged();
  static void Event_OnAudioChanged();
  static void Event_OnPaused();
  static void Event_OnResumed();
  static void Event_OnMainMenu();
};

#pragma once
// The game's single door to the analytics, social app-event and attribution services, with the first-open
// and foreground-time events.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Clock;
}

class FirebaseInit : public engine::Component {
 public:
  CD_COMPONENT(FirebaseInit, engine::Component)

  static constexpr const char* kFirstOpenKey = "Game_First_Open";
  // Which services still owe the first-open event (bit 1 analytics, bit 2 social), so a service that becomes
  // ready later, even in a later run, still receives it.
  static constexpr const char* kFirstOpenPendingKey = "Game_First_Open_Pending";

  bool analyticsReady = false;  ///< dependencies available and collection on, for this instance
  bool socialReady = false;     ///< the social client finished initialising, for this instance
  double resumeTime = 0;        ///< s on the wrapper's clock when the app last resumed

  // The live wrapper: the cached one, else the first in the loaded scenes, else a new object "FirebaseIntt".
  // Null only when there is no world.
  static FirebaseInit* Instance();

  void LogCustomFacebookEvent(const std::string& eventName);
  void LogCustomFirebaseEvent(const std::string& eventName);
  void LogFirebaseEvent(const std::string& eventName);
  void LogFacebookEvent(const std::string& eventName);
  void CheckFirstOpen();
  // The app was paused (true) or resumed (false).
  void OnApplicationPause(bool paused);
  CD_METHODS(OnApplicationPause)

  // The clock foreground time is measured on; nullptr: the real one. Tests pass a fake clock.
  static void SetClock(const engine::Clock* clock);

  void Awake() override;
  void OnDestroy() override;

 private:
  void InitializeFirebase();
  void InitializeFacebook();
};

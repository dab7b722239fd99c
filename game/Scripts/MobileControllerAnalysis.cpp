/*
 * Three button handlers feed FirstUse, which sends an event and then stores a flag under that
 * control's key, so later touches return early. Touches made before the "Guide" key exists are
 * dropped unmarked, so the first one after it still counts.
 */
#include "game/Scripts/MobileControllerAnalysis.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Scripts/FirebaseInit.h"

CD_REGISTER(MobileControllerAnalysis)

void MobileControllerAnalysis::FirstClickBrake() { FirstUse("FirstClickBrake", "Game_ClickingBrake"); }
void MobileControllerAnalysis::FirstClickThrottle() { FirstUse("FirstClickThrottle", "Game_ClickingThrottle"); }
void MobileControllerAnalysis::FirstClickArrows() { FirstUse("FirstClickArrows", "Game_ClickingArrows"); }

void MobileControllerAnalysis::FirstUse(const std::string& eventKey, const std::string& eventName) {
  if (!engine::KeyValueStore::Shared().HasKey("Guide")) return;  // the tutorial is not finished
  if (HasEventBeenLogged(eventKey)) return;
  LogEvent(eventName);
  MarkEventAsLogged(eventKey);
}

void MobileControllerAnalysis::LogEvent(const std::string& eventName) {
  try {
    FirebaseInit* analytics = FirebaseInit::Instance();
    // Thrown so that a missing wrapper shares the log line below with failures of the two calls;
    // nothing derived from std::exception reaches the button handler.
    if (!analytics) throw std::runtime_error("no analytics wrapper");
    analytics->LogCustomFirebaseEvent(eventName);
    analytics->LogCustomFacebookEvent(eventName);
    engine::Log::InfoText("Logged event: " + eventName);
  } catch (const std::exception& e) {
    engine::Log::ErrorText("Failed to log event " + eventName + ": " + e.what());
  }
}

bool MobileControllerAnalysis::HasEventBeenLogged(const std::string& eventKey) const {
  return engine::KeyValueStore::Shared().GetInt(eventKey, 0) == 1;
}

void MobileControllerAnalysis::MarkEventAsLogged(const std::string& eventKey) {
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  // HasEventBeenLogged compares with exactly 1, so the two must change together.
  store.SetInt(eventKey, 1);
  store.Save();
}

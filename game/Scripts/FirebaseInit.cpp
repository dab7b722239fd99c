/*
 * Starts the analytics and social services, passes events to them and measures the time between
 * resume and pause. Awake makes this the one live instance and starts both services, whose
 * callbacks each set a ready flag and then call CheckFirstOpen. Events for a service that is not
 * ready are dropped with a warning, except the first-open event, whose pending bits wait in the
 * key-value store. The instance and the clock override are shared by the whole process.
 */
#include "game/Scripts/FirebaseInit.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/TextFormat.h"
#include "engine/services/ServiceClients.h"
#include "engine/services/ServiceClientsPump.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tasks/SteadyClock.h"

CD_REGISTER(FirebaseInit)

namespace {

constexpr const char* kAnalyticsName = "Analytics";
constexpr const char* kSocialName = "Social";
// Flags of the stored pending value: 3 means that both services still have to get the first-open
// event.
constexpr int kAnalyticsBit = 1;
constexpr int kSocialBit = 2;

engine::Ref<FirebaseInit>& Cached() {
  static engine::Ref<FirebaseInit> instance;
  return instance;
}

// Returns a reference to the pointer itself, so that SetClock can assign through it.
const engine::Clock*& ClockOverride() {
  static const engine::Clock* clock = nullptr;
  return clock;
}

double Now() {
  const engine::Clock* c = ClockOverride();
  return c ? c->Now() : engine::SteadyClock::Shared().Now();
}

}  // namespace

// Tries the cached instance, then one already in the world, and creates an object only when both
// fail. Null comes back only when there is no world.
FirebaseInit* FirebaseInit::Instance() {
  if (FirebaseInit* live = Cached().get()) return live;
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) {
    engine::Log::Error("FirebaseInit: there is no world to put the analytics wrapper in");
    return nullptr;
  }
  FirebaseInit* found = world->FindObjectOfType<FirebaseInit>();
  if (!found) found = &world->CreateObject("FirebaseIntt").AddComponent<FirebaseInit>();
  Cached() = found;
  return found;
}

// Only the pointer is kept, so the clock must outlive its use; null goes back to the steady clock.
void FirebaseInit::SetClock(const engine::Clock* clock) { ClockOverride() = clock; }

void FirebaseInit::Awake() {
  // A duplicate goes without starting the services a second time.
  if (FirebaseInit* live = Cached().get(); live && live != this) {
    // Outside a frame the world deletes at once, under the activation that is still running; wait a frame.
    world().Destroy(&sceneObject(), world().inFrame() ? 0.0f : 1e-6f);
    return;
  }
  Cached() = this;
  world().GetOrAddSystem<engine::ServiceClientsPump>();
  InitializeFirebase();
  InitializeFacebook();
  // Starts the first session, so that a pause has a resume time to count from.
  OnApplicationPause(false);
}

void FirebaseInit::OnDestroy() {
  // A duplicate being destroyed must not clear the reference to the live instance.
  if (Cached().get() == this) Cached().Reset();
}

void FirebaseInit::InitializeFirebase() {
  // The callback may run after this component is gone, so it holds a Ref and tests it instead of
  // capturing this.
  engine::Ref<FirebaseInit> self(this);
  engine::ServiceClients::Analytics()->CheckAndFixDependenciesAsync(
      [self](engine::AnalyticsClient::DependencyStatus status) {
        FirebaseInit* me = self.get();
        if (!me) return;
        if (status != engine::AnalyticsClient::DependencyStatus::Available) {
          engine::Log::Error("Could not resolve all {} dependencies: {}", kAnalyticsName,
                             engine::AnalyticsClient::StatusName(status));
          return;
        }
        engine::ServiceClients::Analytics()->SetAnalyticsCollectionEnabled(true);
        // Set before CheckFirstOpen, which reads the flag to decide what can be sent.
        me->analyticsReady = true;
        me->CheckFirstOpen();
      });
}

void FirebaseInit::InitializeFacebook() {
  engine::Ref<FirebaseInit> self(this);
  engine::ServiceClients::Social()->Init(
      [self] {
        FirebaseInit* me = self.get();
        if (!me) return;
        me->socialReady = true;
        me->CheckFirstOpen();
      },
      [](bool) {});
}

// The attribution service gets the event even when the social one is not ready and drops it;
// LogCustomFirebaseEvent works the same way with analytics.
void FirebaseInit::LogCustomFacebookEvent(const std::string& eventName) {
  LogFacebookEvent(eventName);
  engine::ServiceClients::Attribution()->TrackEvent(eventName);
}

void FirebaseInit::LogCustomFirebaseEvent(const std::string& eventName) {
  LogFirebaseEvent(eventName);
  engine::ServiceClients::Attribution()->TrackEvent(eventName);
}

void FirebaseInit::LogFirebaseEvent(const std::string& eventName) {
  if (!analyticsReady) {
    engine::Log::WarningText(std::string(kAnalyticsName) + " is not initialized. Event not logged: " + eventName);
    return;
  }
  engine::ServiceClients::Analytics()->LogEvent(eventName);
}

void FirebaseInit::LogFacebookEvent(const std::string& eventName) {
  if (!socialReady) {
    engine::Log::WarningText(std::string(kSocialName) + " is not initialized. Event not logged: " + eventName);
    return;
  }
  engine::ServiceClients::Social()->LogAppEvent(eventName);
}

// Called once by each service as it becomes ready, in either order. If analytics comes first,
// pending 3 gives due 1 and 2 is stored; the social callback then finds due 2 and stores 0. A
// service that never gets ready keeps its bit for a later run.
void FirebaseInit::CheckFirstOpen() {
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  if (!store.HasKey(kFirstOpenKey)) {
    store.SetInt(kFirstOpenKey, 1);
    store.SetInt(kFirstOpenPendingKey, kAnalyticsBit | kSocialBit);
    store.Save();
  }
  // With the first-open key present but no pending key, the default of 0 means nothing is owed.
  int pending = store.GetInt(kFirstOpenPendingKey, 0);
  if (pending < 0 || pending > (kAnalyticsBit | kSocialBit)) {
    engine::Log::Warning("FirebaseInit: stored {} = {} is not valid; the first-open event is not sent again",
                         kFirstOpenPendingKey, pending);
    pending = 0;
    store.SetInt(kFirstOpenPendingKey, 0);
    store.Save();
  }
  int due = pending & ((analyticsReady ? kAnalyticsBit : 0) | (socialReady ? kSocialBit : 0));
  if (due == 0) return;
  // Marked and saved before sending, like every once-only event: a kill never sends it twice.
  store.SetInt(kFirstOpenPendingKey, pending & ~due);
  store.Save();
  if (due & kAnalyticsBit) LogFirebaseEvent(kFirstOpenKey);
  if (due & kSocialBit) LogFacebookEvent(kFirstOpenKey);
}

void FirebaseInit::OnApplicationPause(bool paused) {
  double now = Now();
  if (!paused) {
    resumeTime = now;
    return;
  }
  // A pause 90 s after the last resume reports 1.5 minutes; time spent paused is not counted,
  // since resuming resets the start.
  double minutes = (now - resumeTime) / 60.0;
  engine::Log::InfoText("Game_Base_LoginTime: " + engine::TextFormat::ToString(minutes) + " minutes");
  if (socialReady) engine::ServiceClients::Social()->LogAppEvent("Game_Base_LoginTime", static_cast<float>(minutes));
}

/*
 * Turns a traffic car into a pursuer while a wanted player is near, and back into traffic
 * afterwards. Each physics step CheckTargets refreshes the players in range and puts the nearest
 * wanted one in targetChase, which serves as the chase state for the frames that follow. In a
 * chase Update calls CheckReset, Navigation and FeedVEK in that order: the first decides on
 * reversing, the second computes the inputs and the third writes them to the traffic car. Once the
 * target is gone the car gets its own inputs back. Collisions add damage, and from 100 on the car
 * is only held still.
 */
#include "city/AI/NAVO_AI_Cop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "city/Base/NAVO_Events.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Misc/NAVO_EngineSmoke.h"
#include "city/Misc/NAVO_HealthBar.h"
#include "city/Player/NAVO_Player.h"
#include "city/Settings/NAVO_Settings.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "traffic/Vehicle/ZELM_CarController.h"
#include "vehicle/Audio/VEKO_AudioSource.h"
#include "vehicle/Others/VEKO_PoliceLights.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(NAVO_AI_Cop)

using engine::Vector3;
using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;

void NAVO_AI_Cop::Awake() {
  engine::SceneObject& nav = world().CreateObject("Navigator");
  nav.SetParent(&sceneObject(), false);
  navigator_.Reset(&nav);
  auto& agent = nav.AddComponent<engine::NavMeshAgent>();
  agent.radius = 1;
  // At speed 1 the desired velocity is at most one unit long, so Navigation can read it as a
  // direction. The very high turn and acceleration rates let it swing round at once instead of
  // lagging behind the car.
  agent.speed = 1;
  agent.angularSpeed = 100000;
  agent.acceleration = 100000;
  agent.height = 1;
  agent.avoidancePriority = 0;
  agent.straightWithoutMesh = true;  // a ground without roads to bake
  navigatorAgent_.Reset(&agent);
  trafficCar_.Reset(GetComponent<ZELM_CarController>());
}

void NAVO_AI_Cop::SetBarAndSmoke(bool on) {
  NAVO_Settings* s = NAVO_Settings::Instance();
  if (!s) return;
  if (s->showHealthBar)
    if (NAVO_HealthBar* bar = HealthBar()) bar->sceneObject().SetActive(on);
  if (s->showEngineSmoke)
    if (NAVO_EngineSmoke* smoke = EngineSmoke()) smoke->sceneObject().SetActive(on);
}

void NAVO_AI_Cop::OnEnable() { SetBarAndSmoke(true); }

void NAVO_AI_Cop::OnDisable() {
  SetBarAndSmoke(false);
  // A pooled car comes back as plain traffic: no old target, no stale stuck state, its own inputs.
  targetChase.Reset(nullptr);
  targetsInZone.clear();
  stuckTimer_ = 0;
  reversingNow_ = false;
  SetSiren(false);
  // Only a car whose inputs were taken over is handed back; one still driving as traffic keeps its
  // present waypoint.
  if (drivingTrafficCar_) ReleaseTrafficCar();
}

void NAVO_AI_Cop::Stop() {
  steerInput = 0;
  throttleInput = 0;
  brakeInput = 0;
  handbrakeInput = 1;
}

// Setting ignoreInputs marks the values above it as coming from outside, and drivingTrafficCar_
// records that they must be given back later. The handbrake is not among the values passed.
void NAVO_AI_Cop::FeedVEK() {
  ZELM_CarController* car = trafficCar_.get();
  if (!car) return;
  car->throttleInput = throttleInput;
  car->brakeInput = brakeInput;
  car->brakeInputRaw = brakeInput;
  car->steerInput = steerInput;
  car->ignoreInputs = true;
  drivingTrafficCar_ = true;
}

void NAVO_AI_Cop::ReleaseTrafficCar() {
  // Cleared before the car is looked up, so Update does not try the release again every frame when
  // there is no traffic car.
  drivingTrafficCar_ = false;
  useWaypointNavigation = true;
  ZELM_CarController* car = trafficCar_.get();
  if (!car) return;
  car->ignoreInputs = false;
  car->useWaypointNavigation = true;
  // A chase can end in the middle of reversing, which leaves the direction at -1. It can also end
  // far from the old lane, hence the new search for a waypoint below.
  car->direction = 1;
  car->FindClosest();
}

engine::RigidBody* NAVO_AI_Cop::Body() {
  if (ZELM_CarController* car = trafficCar_.get())
    if (engine::RigidBody* body = car->Rigid()) return body;
  VEKO_CarController* car = CarController();
  return car ? car->Rigid() : nullptr;
}

// Squared distances are enough to rank the players: 30 m against 40 m compares 900 with 1600.
// Players below the wanted felony are passed over, a tie keeps the earlier one, and nullptr means
// nobody in the list is wanted.
NAVO_Player* NAVO_AI_Cop::GetClosestEnemy(std::span<const engine::Ref<NAVO_Player>> players) const {
  NAVO_Player* best = nullptr;
  float bestSq = 0;
  const Vector3 here = transform().position();
  for (const auto& p : players) {
    NAVO_Player* player = p.get();
    if (!player || player->felony < kWantedFelony) continue;
    const float sq = (player->transform().position() - here).sqrMagnitude();
    if (!best || sq < bestSq) {
      best = player;
      bestSq = sq;
    }
  }
  return best;
}

void NAVO_AI_Cop::CheckTargets() {
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  if (!gm) {
    targetsInZone.clear();
    return;
  }
  const Vector3 here = transform().position();
  // The player enters the zone whether wanted or not, and at most once. Felony is weighed only
  // when the target is picked, so a player already in range is chased from the first physics step
  // after reaching 25.
  if (NAVO_Player* player = gm->player.get())
    if (Vector3::Distance(player->transform().position(), here) <= detectorRadius &&
        std::none_of(targetsInZone.begin(), targetsInZone.end(), [&](const auto& t) { return t.get() == player; }))
      targetsInZone.emplace_back(player);
  // A wrecked player and a switched-off one are both out of the chase.
  std::erase_if(targetsInZone, [&](const engine::Ref<NAVO_Player>& t) {
    NAVO_Player* p = t.get();
    return !p || !p->Alive() || !p->sceneObject().activeInHierarchy() ||
           Vector3::Distance(p->transform().position(), here) > detectorRadius;
  });
  targetChase.Reset(targetsInZone.empty() ? nullptr : GetClosestEnemy(targetsInZone));
}

void NAVO_AI_Cop::FixedUpdate() {
  // Without this test a wreck would pick up again the target that HoldWrecked has just dropped.
  if (damage < 100) CheckTargets();
}

// Called every frame, so the source is switched only on a change and started only when silent;
// otherwise the siren would begin again each frame.
void NAVO_AI_Cop::SetSiren(bool on) {
  if (engine::AudioSource* audio = sirenAudio.get()) {
    if (audio->enabled() != on) audio->SetEnabled(on);
    if (on && !audio->isPlaying()) audio->Play();
  }
  if (VEKO_PoliceLights* lights = policeSiren.get()) lights->SetSiren(on);
}

void NAVO_AI_Cop::HoldWrecked() {
  // A wreck chases no one and holds its brakes until the manager restores it.
  targetChase.Reset(nullptr);
  targetsInZone.clear();
  reversingNow_ = false;
  stuckTimer_ = 0;
  SetSiren(false);
  Stop();
  steerInput = 0;
  // Stop sets only the handbrake, which FeedVEK does not pass on, so the foot brake has to hold
  // the wreck.
  brakeInput = 1;
  // This also sets drivingTrafficCar_, so after the damage has been cleared the next Update
  // without a target releases the car to traffic.
  FeedVEK();
  if (ZELM_CarController* car = trafficCar_.get()) car->direction = 1;
}

void NAVO_AI_Cop::Update() {
  ZELM_CarController* car = trafficCar_.get();
  // Keeps the navigator on the car's centre line, level with the first wheel along its length, or
  // at the origin when there is no wheel.
  if (engine::SceneObject* nav = navigator_.get()) {
    float z = 0;
    if (car && !car->wheels.empty())
      if (engine::WheelCollider* w = car->wheels[0].wheelCollider.get()) z = w->transform().localPosition().z;
    // Set only when it moved: each write would make the agent's pose be rebuilt every frame.
    const Vector3 to{0, 0, z};
    engine::Transform& nt = nav->transform();
    if (const Vector3 at = nt.localPosition(); std::memcmp(&at, &to, sizeof at) != 0) nt.SetLocalPosition(to);
  }
  if (damage >= 100) {
    HoldWrecked();
    return;
  }
  const bool chasing = InPursue();
  SetSiren(chasing);
  useWaypointNavigation = !chasing;
  if (car) car->useWaypointNavigation = useWaypointNavigation;
  // Has to run before Navigation, which reads reversingNow_ to choose between driving forward and
  // backing out.
  CheckReset();
  if (chasing) {
    Navigation();
    FeedVEK();
  } else if (drivingTrafficCar_) {
    ReleaseTrafficCar();
  }

  // A bust needs a target that still has control, is nearer than 15 m and moves at 20 km/h or
  // less, for example 10 m away at 12 km/h. Busting is called on each such frame until the target
  // counts as busted.
  NAVO_Player* target = targetChase.get();
  if (!target || target->busted || !target->Alive()) return;
  VEKO_CarController* targetCar = target->CarController();
  if (!targetCar || !targetCar->canControl) return;
  if (Vector3::Distance(target->transform().position(), transform().position()) < kBustDistance &&
      targetCar->absoluteSpeed() <= kBustSpeed)
    target->Busting();
}

// Slow time adds up over separate spells, since it is cleared only at 4 s or at 25 km/h: 1.5 s
// stuck, a crawl at 10 km/h and another 0.5 s stuck start the reverse. Without a body the forward
// speed counts as 0.
void NAVO_AI_Cop::CheckReset() {
  ZELM_CarController* car = trafficCar_.get();
  if (!car) return;
  float forward = 0;
  if (engine::RigidBody* body = car->Rigid()) forward = transform().InverseTransformDirection(body->velocity()).z;
  if (car->currentSpeed <= kStuckSpeed && forward <= kStuckForward) stuckTimer_ += engine::Time::deltaTime();
  if (stuckTimer_ >= kReverseAfter) reversingNow_ = true;
  // Comes after the start test on purpose: at 4 s both hold, and this one must win to end the
  // reverse and let the car try forward again.
  if (stuckTimer_ >= kReverseUntil || car->currentSpeed >= kReverseEndSpeed) {
    reversingNow_ = false;
    stuckTimer_ = 0;
  }
}

void NAVO_AI_Cop::Navigation() {
  engine::NavMeshAgent* agent = navigatorAgent_.get();
  const Vector3 desired = agent ? agent->desiredVelocity() : Vector3::zero();
  // A sideways part of 0.2 steers by 0.7, and anything from about 0.29 up gives full lock.
  const float navSteer = Clamp(transform().InverseTransformDirection(desired).x * kNavSteerGain, -1.0f, 1.0f);
  NAVO_Player* target = targetChase.get();
  if (!target) {
    Stop();
    return;
  }
  VEKO_CarController* targetCar = target->CarController();
  const float targetSpeed = targetCar ? targetCar->speed : 0.0f;
  // Leads a moving player: at 80 km/h the aim is 8 m in front of it, and at rest it is the player
  // itself.
  const Vector3 aim = target->transform().position() + target->transform().forward() * (targetSpeed * kAimPerKmh);
  if (agent && agent->isOnNavMesh()) agent->SetDestination(aim);

  ZELM_CarController* car = trafficCar_.get();
  const float speed = car ? car->currentSpeed : 0.0f;
  const float top = car ? car->maximumSpeed : 0.0f;
  if (!reversingNow_) {
    // Full throttle up to 90% of top speed, then fading: at 95% it is 0.5. A top speed of 0 gives
    // no throttle and avoids the division.
    throttleInput = top > 0 ? Clamp01(10 * (1 - Clamp01(speed / top))) : 0.0f;
    brakeInput = 0;
    handbrakeInput = 0;
    // Above 30 km/h a third of the steering goes from throttle to brake. Steering of 0.6 brakes by
    // 0.2; 0.9 brakes by 0.3, past the 0.25 limit, so the throttle is cut.
    if (speed > kSteerBrakeSpeed) {
      throttleInput -= std::fabs(navSteer) / 3;
      brakeInput = std::fabs(navSteer) / 3;
      if (brakeInput > kSteerBrakeCut) throttleInput = 0;
    }
  }
  // With direction -1 the wheels turn the other way, since backing up with opposite lock swings
  // the nose towards the target. The direction read here is the one set before this call, as it is
  // updated further down.
  steerInput = navSteer * static_cast<float>(car ? car->direction : 1);
  brakeInput = Clamp01(brakeInput);
  handbrakeInput = Clamp01(handbrakeInput);
  if (reversingNow_) {
    throttleInput = 1;
    brakeInput = 0;
    handbrakeInput = 0;
    if (car) car->direction = -1;
  } else if (car) {
    car->direction = 1;
  }
}

void NAVO_AI_Cop::OnCollisionEnter(const engine::Collision& collision) {
  if (damage >= 100 || collision.relativeVelocity.magnitude() < kImpactSpeed) return;
  const float impulse = collision.impulse.magnitude();
  // An impulse of 6000 N·s makes 5 points, times damageMP. A wreck and hits slower than 5 m/s have
  // already returned, so they add no damage and raise no event.
  damage += impulse / kImpulsePerDamage * damageMP;
  if (damage > 100) {
    damage = 100;
    Wrecked();
  }
  NAVO_Events::Event_OnCollision(impulse);
}

void NAVO_AI_Cop::Reset() {
  NAVO_Settings* s = NAVO_Settings::Instance();
  // An assigned siren source is kept. Without settings or a clip name a new source is still made,
  // with a null clip.
  if (!sirenAudio) {
    std::shared_ptr<engine::AudioClip> clip;
    if (s && !s->policeSirenAudio.empty()) clip = engine::AudioClip::LoadAsset(s->policeSirenAudio);
    sirenAudio.Reset(
        VEKO_AudioSource::NewAudioSource(sceneObject(), "AudioSource_Siren", 10, 100, 0.65f, clip, true, false, false));
  }
  policeSiren.Reset(GetComponentInChildren<VEKO_PoliceLights>(true));
  // Lights already found on the car or its children win over the settings, so running this again
  // does not add a second set.
  if (policeSiren || !s || s->policeSiren.empty()) return;
  auto tmpl = engine::Assets::Template(s->policeSiren);
  if (!tmpl) return;
  engine::SceneObject* copy = world().Instantiate(*tmpl, &sceneObject());
  VEKO_PoliceLights* lights = copy ? copy->GetComponent<VEKO_PoliceLights>() : nullptr;
  if (!lights) return;
  copy->transform().SetLocalPosition(Vector3{0, kSirenLightsHeight, 0});
  copy->transform().SetLocalRotation(engine::Quaternion::identity());
  policeSiren.Reset(lights);
}

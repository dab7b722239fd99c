#include "game/Scripts/Autoplay/Autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "city/Base/NAVO.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Managers/NAVO_MarkerManager.h"
#include "city/Misc/NAVO_Marker.h"
#include "city/Missions/NAVO_MissionObjective_Checkpoint.h"
#include "city/Missions/NAVO_MissionObjective_Trailblazer.h"
#include "city/Player/NAVO_Player.h"
#include "city/UI/NAVO_UI_Manager.h"
#include "city/UI/NAVO_UI_OfferCountdown.h"
#include "city/UI/TaskInfoPanel.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/StepRays.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIDriver.h"
#include "traffic/Vehicle/ZELM_CarController.h"
#include "vehicle/AI/VEKO_AI.h"
#include "vehicle/AI/VEKO_AIBrakeZone.h"
#include "vehicle/AI/VEKO_AIWaypointsContainer.h"
#include "vehicle/AI/VEKO_Waypoint.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(Autoplay)

using engine::Vector3;

namespace {

constexpr float kProgress = 10;         // m the car must get from where it was to be moving on, not stuck
constexpr float kTeleport = 30;         // m in one frame: a transport or respawn, not driving
constexpr float kDirectCourseLeg = 30;  // m; farther course points are joined along the lanes
constexpr float kPanelClickEvery = 0.5f;
constexpr float kUnderRoad = -5;       // m; a car body below this has left the city's surface
constexpr float kReportEvery = 30;    // s of game time between progress lines
constexpr float kPanelsQuietFor = 2;   // s without a result panel before the next leg
constexpr float kPanelsGiveUp = 30;    // s of real time a panel may stay open before the next leg anyway
constexpr float kOfferPanelWait = 1;   // s for the offer panel to show once the marker slowed the game
constexpr float kOfferAcceptWait = 60;  // s of real time for the offer to accept itself
constexpr float kTopSpeed = 60;         // km/h on the straight
constexpr float kPlannedBraking = 4;    // m/s² the speed cap plans with, well inside what the car can do
constexpr float kLookForCars = 40;      // m along the route searched for traffic
constexpr float kGapToCarAhead = 5;     // m from the car's middle to the back of the one it waits behind
constexpr float kWaitBehind = 12;       // s held behind the same standstill before driving round it
constexpr float kPassFor = 5;           // s of driving round with the obstacle rays
constexpr float kSensorHeight = 0.6f;   // m above the car's origin, below the roofs, above the kerbs

// The panels of the HUD that wait for the player and the button that closes each, in the order they are
// tried: the first-run greeting, the car offer that stops the game, the random mission offer (it would
// accept itself and draw the driver off its leg), the result panels.
constexpr const char* kHud = "Managers/HUD/";
constexpr const char* kAdvertPanel = "LocalAdPanel/AdPanel";  // the advert on screen, over everything
struct PanelExit {
  const char* panel;
  std::array<const char*, 2> buttons;
};
constexpr std::array<PanelExit, 8> kPanelExits{{
    {"TutorialPanel/Popup", {"Box/BtnOk", nullptr}},
    {"MarkerRewardCarPanel", {"Box/BtnClose", nullptr}},
    {"AskAcceptInfo", {"Box/Decline", nullptr}},
    {"NewItemPanel", {"Box/BtnClose", nullptr}},
    {"WinPanel", {"Box/Buttons/Close", "Box/GuideButtons/Close"}},
    // Home leads back to the menu, where Play starts the next leg.
    {"FailPanel", {"Box/GuideButtons/Close", "Box/Buttons/Home"}},
    {"BustedPanel", {"Box/Buttons/PayFine", nullptr}},
    {"WreckedPanel", {"Box/Buttons/CoinRepair", nullptr}},
}};

}  // namespace

Autoplay& Autoplay::Begin(engine::World& world) {
  engine::SceneObject& o = world.CreateObject("Autoplay");
  world.DontDestroyOnLoad(o);
  return o.AddComponent<Autoplay>();
}

void Autoplay::Start() {
  summary_.moneyBefore = summary_.moneyAfter = NAVO::GetMoney();
  engine::Log::Info("Autoplay: starting with {} money", summary_.moneyBefore);
}

void Autoplay::Finish(bool failed) {
  if (finished_) return;
  HoldStill();
  summary_.moneyAfter = NAVO::GetMoney();
  finished_ = true;
  failed_ = failed;
}

void Autoplay::Update() {
  if (finished_) return;
  const std::string& scene = world().activeScene().name();
  if (scene != lastScene_) {
    // The win panel's close goes back to the menu: the leg it ended is over, and Play starts the next one.
    if (lastScene_ == kGameplayScene && step_ == Step::Panels) {
      NextLeg();
      if (finished_) return;
    }
    playClicked_ = false;
    lastScene_ = scene;
    if (std::find(summary_.scenes.begin(), summary_.scenes.end(), scene) == summary_.scenes.end())
      summary_.scenes.push_back(scene);
    engine::Log::Info("Autoplay: in scene \"{}\"", scene);
    route_.Reset();
    driver_.Reset();
    graph_.reset();
    missionsFound_ = false;
    menuTime_ = 0;
    step_ = Step::Begin;
  }
  if (scene == kGameplayScene) UpdateGameplay();
  else
    UpdateMenu();
}

// ---- loading scene and menu ----

void Autoplay::UpdateMenu() {
  menuTime_ += engine::Time::unscaledDeltaTime();
  // The loading scene moves on by itself; the menu is any later scene.
  if (world().activeScene().buildIndex() == 0) {
    if (menuTime_ > 60) {
      engine::Log::Error("Autoplay: the loading scene did not hand over to the menu within 60 s");
      Finish(true);
    }
    return;
  }
  if (playClicked_) {
    if (menuTime_ > menuWait) {
      engine::Log::Error("Autoplay: Play was pressed in \"{}\" but the city did not load", world().activeScene().name());
      Finish(true);
    }
    return;
  }
  // An advert over the menu ends by itself; Play is pressed once it has gone.
  if (AdvertShowing()) return;
  for (engine::Button* b : world().FindObjectsOfType<engine::Button>()) {
    if (b->sceneObject().name() != kPlayButton || !b->IsInteractable()) continue;
    if (engine::UIDriver::Click(b->sceneObject())) {
      engine::Log::Info("Autoplay: pressing Play in \"{}\"", world().activeScene().name());
      playClicked_ = true;
      menuTime_ = 0;
      return;
    }
  }
  if (menuTime_ > menuWait) {
    engine::Log::Error("Autoplay: \"{}\" shows no active Play button named \"{}\", so the game cannot be started",
                       world().activeScene().name(), kPlayButton);
    Finish(true);
  }
}

// ---- the night city ----

const char* Autoplay::LegName() const { return leg_ == 0 ? "the cone run" : "the checkpoint run"; }

ANAVO_Mission* Autoplay::LegMission() {
  // Looked up once per scene: a search of the whole city every frame would cost more than the driving.
  if (!missionsFound_) {
    missionsFound_ = true;
    cones_.Reset(world().FindObjectOfType<NAVO_MissionObjective_Trailblazer>(true));
    gates_.Reset(world().FindObjectOfType<NAVO_MissionObjective_Checkpoint>(true));
  }
  return leg_ == 0 ? static_cast<ANAVO_Mission*>(cones_.get()) : gates_.get();
}

NAVO_Marker* Autoplay::MarkerOf(const ANAVO_Mission* mission) const {
  if (!mission) return nullptr;
  for (NAVO_Marker* m : world().FindObjectsOfType<NAVO_Marker>(true))
    if (m->connectedMission.get() == mission) return m;
  return nullptr;
}

VEKO_AI* Autoplay::Driver(VEKO_CarController& car) {
  if (VEKO_AI* ai = driver_.get(); ai && ai->CarController() == &car) return ai;
  engine::SceneObject& o = world().CreateObject("AutoplayDriver", &car.sceneObject());
  auto& ai = o.AddComponent<VEKO_AI>();
  driver_.Reset(&ai);
  return &ai;
}

void Autoplay::DriveAlong(const std::vector<Vector3>& points, int passDistance) {
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  VEKO_CarController* car = gm && gm->player ? gm->player->CarController() : nullptr;
  if (!car || points.empty()) return;
  if (engine::SceneObject* old = route_.get()) world().Destroy(old);
  engine::SceneObject& o = world().CreateObject("AutoplayRoute");
  auto& container = o.AddComponent<VEKO_AIWaypointsContainer>();
  routePoints_ = points;
  routeSpeeds_ = autoplay::CornerSpeeds(points, kTopSpeed);
  for (size_t i = 0; i < points.size(); ++i) {
    engine::SceneObject& w = world().CreateObject("W" + std::to_string(i), &o);
    w.transform().SetPosition(points[i]);
    auto& wp = w.AddComponent<VEKO_Waypoint>();
    wp.targetSpeed = routeSpeeds_[i];
    container.waypoints.emplace_back(&wp);
  }
  // The racers brake in zones before each corner; this one goes with the car, its speed the cap that
  // still lets it slow for the corners ahead.
  speedZone_.Reset(&o.AddComponent<VEKO_AIBrakeZone>());
  route_.Reset(&o);
  VEKO_AI* ai = Driver(*car);
  ai->waypointsContainer.Reset(&container);
  ai->navigationMode = VEKO_AI::NavigationMode::FollowWaypoints;
  ai->currentWaypointIndex = 0;
  ai->lap = 0;
  ai->stopAfterLap = true;
  ai->stopLap = 1;
  // Without the obstacle rays: near buildings they steer the car out of its turns. Traffic on the route is
  // seen along the route instead (KeepToSpeedCap); the rays come on only to drive round a standstill.
  ai->useRaycasts = false;
  ai->nextWaypointPassDistance = passDistance;
  ai->limitSpeed = true;
  ai->maximumSpeed = kTopSpeed;
  KeepToSpeedCap();
}

float Autoplay::CarAheadDistance(const VEKO_CarController& car, size_t next, bool ignoreTraffic) const {
  static const int lightLayer = engine::LayerMask::NameToLayer("ZELM_TrafficLight");
  // Along the route rather than straight ahead, so a car round the corner is seen before the turn.
  const engine::Transform* ownRoot = car.transform().root();
  const Vector3 lift{0, kSensorHeight, 0};
  Vector3 from = car.transform().position() + lift;
  float along = 0;
  std::array<engine::RaycastHit, 8> hits;
  // Cars are where the last step left them; a whole-city sync before each of these rays is not needed.
  const engine::SettledRays settled;
  for (size_t k = next; k < routePoints_.size() && along < kLookForCars; ++k) {
    const Vector3 to = routePoints_[k] + lift;
    const float length = std::min(Vector3::Distance(from, to), kLookForCars - along);
    if (length > 0.01f) {
      const Vector3 dir = (to - from).normalized();
      const int n = engine::Physics::RaycastNonAlloc(from, dir, hits, length, engine::LayerMask::Everything(),
                                                     engine::Physics::Q::Collide);
      float nearest = -1;
      for (int h = 0; h < n; ++h) {
        engine::Collider* c = hits[static_cast<size_t>(h)].collider.get();
        if (!c || c->transform().root() == ownRoot) continue;
        // A light's stop box is there only while it is not green; the traffic cars stop at it too.
        // Only the box of the approach being driven: a turn across the junction passes the others' boxes.
        const bool light = lightLayer >= 0 && c->sceneObject().layer() == lightLayer &&
                           Vector3::Dot(c->transform().forward(), dir) > 0.7f;
        // Otherwise only vehicles: the cones of the cone run are there to be driven through.
        const bool vehicle =
            !c->isTrigger && !ignoreTraffic &&
            (c->GetComponentInParent<ZELM_CarController>() || c->GetComponentInParent<VEKO_CarController>());
        if (!light && !vehicle) continue;
        const float d = hits[static_cast<size_t>(h)].distance;
        if (nearest < 0 || d < nearest) nearest = d;
      }
      if (nearest >= 0) return along + nearest;
    }
    along += length;
    from = to;
  }
  return -1;
}

void Autoplay::KeepToSpeedCap() {
  VEKO_AI* ai = driver_.get();
  VEKO_AIBrakeZone* zone = speedZone_.get();
  VEKO_CarController* car = ai ? ai->CarController() : nullptr;
  if (!car || !zone || ai->navigationMode != VEKO_AI::NavigationMode::FollowWaypoints) return;
  const size_t next = static_cast<size_t>(std::max(ai->currentWaypointIndex, 0));
  float cap = std::min(kTopSpeed, autoplay::SpeedCap(routePoints_, routeSpeeds_, car->transform().position(), next,
                                                      kPlannedBraking));
  // Traffic on the route: stop behind it, as the traffic cars do, rather than run into it.
  // A car that does not move on (stuck itself, or waiting for this one) is driven round after a while, with
  // the obstacle rays steering.
  const float dt = engine::Time::deltaTime();
  if (passTime_ > 0) passTime_ = std::max(passTime_ - dt, 0.0f);
  ai->useRaycasts = passTime_ > 0;
  const float ahead = CarAheadDistance(*car, next, passTime_ > 0);
  const float room = ahead >= 0 ? std::max(ahead - kGapToCarAhead, 0.0f) : -1;
  if (room >= 0) cap = std::min(cap, std::sqrt(2 * kPlannedBraking * room) * 3.6f);
  if (room == 0 && std::fabs(car->speed) < 5) {
    // Held is waiting, not stuck: the driver must not back into the cars behind.
    ai->Reload();
    heldTime_ += dt;
    if (heldTime_ > kWaitBehind) {
      heldTime_ = 0;
      passTime_ = kPassFor;
    }
  } else {
    heldTime_ = 0;
  }
  zone->targetSpeed = cap;
  ai->EnteredBrakeZone(zone);
}

void Autoplay::HoldStill() {
  if (VEKO_AI* ai = driver_.get()) {
    ai->navigationMode = VEKO_AI::NavigationMode::Off;
    ai->Stop();
  }
}

void Autoplay::WaitForOffer() {
  HoldStill();
  offerTime_ = 0;
  step_ = Step::Offer;
}

void Autoplay::EnterMissionStep() {
  step_ = Step::Mission;
  legTime_ = slowTime_ = 0;
  haveAnchor_ = false;
}

std::vector<Vector3> Autoplay::CourseLeft(Vector3 from) const {
  std::vector<Vector3> targets;
  if (leg_ == 0) {
    if (auto* m = cones_.get())
      for (const auto& c : m->obstacles)
        if (c && !c->collided) targets.push_back(c->transform().position());
  } else if (auto* m = gates_.get()) {
    for (const auto& g : m->checkpoints)
      if (g && !g->passed) targets.push_back(g->transform().position());
  }
  std::vector<Vector3> points;
  Vector3 at = from;
  for (const Vector3& t : targets) {
    if (Vector3::Distance(at, t) > kDirectCourseLeg && graph_) {
      if (auto lanes = autoplay::PlanRoute(*graph_, at, t)) {
        points.insert(points.end(), lanes->begin(), lanes->end());
        at = t;
        continue;
      }
    }
    points.push_back(t);
    at = t;
  }
  // Run on past the last target so the car goes through it rather than stopping short.
  if (points.size() >= 2) {
    Vector3 dir = points.back() - points[points.size() - 2];
    dir.y = 0;
    if (dir.sqrMagnitude() > 1e-4f) points.push_back(points.back() + dir.normalized() * 12);
  }
  return points;
}

bool Autoplay::OfferIsForLeg(engine::SceneObject& offerPanel, const ANAVO_Mission* mission) {
  const auto* offer = offerPanel.GetComponent<TaskInfoPanel>();
  // A panel that does not say what it offers is taken for the marker the driver was sent to.
  if (!offer || !offer->offeredMarker) return true;
  return offer->offeredMarker->connectedMission.get() == mission;
}

bool Autoplay::AdvertShowing() const { return world().Find(kAdvertPanel) != nullptr; }

bool Autoplay::ClosePanels() {
  // An advert covers the HUD until it ends by itself; a click now would only hit the advert.
  if (AdvertShowing()) return true;
  bool any = false;
  for (const PanelExit& exit : kPanelExits) {
    engine::SceneObject* panel = world().Find(std::string(kHud) + exit.panel);
    if (!panel) continue;
    any = true;
    for (const char* path : exit.buttons) {
      engine::SceneObject* button = path ? panel->Find(path) : nullptr;
      if (!button || !button->activeInHierarchy()) continue;
      if (engine::UIDriver::Click(*button)) {
        engine::Log::Info("Autoplay: closing {} with {}", exit.panel, path);
        return true;
      }
    }
  }
  return any;
}

void Autoplay::BeginLeg() {
  ANAVO_Mission* mission = LegMission();
  NAVO_Marker* marker = MarkerOf(mission);
  if (!mission || !marker) {
    engine::Log::Error("Autoplay: the city has no marker for {}", LegName());
    EndLeg(false, "no marker");
    return;
  }
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  const Vector3 from = gm->player->transform().position();
  const Vector3 goal = marker->transform().position();
  std::vector<Vector3> points;
  if (auto lanes = autoplay::PlanRoute(*graph_, from, goal)) points = std::move(*lanes);
  else
    points = {goal};
  // Through the marker, not up to it: its trigger must be entered.
  Vector3 dir = points.size() >= 2 ? goal - points[points.size() - 2] : goal - from;
  dir.y = 0;
  if (dir.sqrMagnitude() > 1e-4f) points.push_back(goal + dir.normalized() * 10);
  engine::Log::Info("Autoplay: driving to the marker of {} ({} route points)", LegName(), points.size());
  DriveAlong(points, 4);
  gm->lastMissionResult = 0;
  legTime_ = slowTime_ = offerTime_ = 0;
  haveAnchor_ = false;
  step_ = Step::Route;
}

void Autoplay::EndLeg(bool won, const std::string& why) {
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  ANAVO_Mission* mission = LegMission();
  if (gm && mission && gm->OnMission() && gm->currentMission.get() == mission) gm->OverTask();
  HoldStill();
  // A stuck car's leg is tried again a few times, in a freshly loaded city, before it counts as lost.
  const bool stuck = why.rfind("stuck", 0) == 0;
  NAVO_Player* p = gm ? gm->player.get() : nullptr;
  if (stuck && p && ++tries_ < kTriesPerLeg) {
    // As a player restarts from the pause menu: the city loads afresh, with the car at its spawn point.
    engine::Log::Info("Autoplay: {} is {}; the city starts again for try {} of {}", LegName(), why, tries_ + 1,
                      kTriesPerLeg);
    again_ = true;
    world().LoadScene(world().activeScene().buildIndex());
  } else if (won) {
    ++summary_.won;
    if (mission && mission->rewardPlayer) summary_.rewardsWon += mission->reward;
    engine::Log::Info("Autoplay: {} was won", LegName());
  } else {
    ++summary_.lost;
    engine::Log::Info("Autoplay: {} is lost: {}", LegName(), why);
  }
  quietTime_ = panelsTime_ = 0;
  step_ = Step::Panels;
}

void Autoplay::NextLeg() {
  summary_.moneyAfter = NAVO::GetMoney();
  step_ = Step::Begin;
  if (again_) {
    again_ = false;
    return;
  }
  tries_ = 0;
  if (++leg_ < 2) return;
  // A leg can be lost on the way after its tries; the round got somewhere when a mission came to its end.
  summary_.reachedEnd = summary_.reachedEnd || legsEnded_ >= 1;
  if (!repeat) {
    Finish(false);
    return;
  }
  leg_ = 0;
  legsEnded_ = 0;
}

void Autoplay::UpdateGameplay() {
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  // The city loaded again under the same name: the leg it ended is over and everything of the old city is gone.
  if (gm != manager_.get()) {
    if (step_ == Step::Panels) NextLeg();
    manager_.Reset(gm);
    route_.Reset();
    driver_.Reset();
    graph_.reset();
    missionsFound_ = false;
    haveLastPos_ = false;
    if (finished_) return;
    step_ = Step::Begin;
  }
  NAVO_Player* player = gm ? gm->player.get() : nullptr;
  VEKO_CarController* car = player ? player->CarController() : nullptr;
  if (!car) return;
  const float dt = engine::Time::deltaTime();
  const float realDt = engine::Time::unscaledDeltaTime();

  const Vector3 pos = car->transform().position();
  if (pos.y < kUnderRoad && step_ != Step::Panels) {
    engine::Log::Warning("Autoplay: the car is under the road at ({:.0f}, {:.0f}, {:.0f}); {} starts again in a "
                         "fresh city", pos.x, pos.y, pos.z, LegName());
    EndLeg(false, "stuck under the road");
    return;
  }
  if (haveLastPos_) {
    const float moved = Vector3::Distance(pos, lastPos_);
    if (moved < kTeleport) summary_.distance += moved;
  }
  lastPos_ = pos;
  haveLastPos_ = true;
  KeepToSpeedCap();
  reportClock_ += dt;
  if (reportClock_ >= kReportEvery) {
    reportClock_ = 0;
    const NAVO_Marker* marker = MarkerOf(LegMission());
    engine::Log::Info("Autoplay: {} at ({:.0f}, {:.1f}, {:.0f}), {:.0f} km/h, {:.0f} m from its marker{}", LegName(),
                      pos.x, pos.y, pos.z, car->absoluteSpeed(),
                      marker ? Vector3::Distance(pos, marker->transform().position()) : -1.0f,
                      marker && !marker->sceneObject().activeInHierarchy() ? " (hidden)" : "");
  }

  // Busted, wrecked and result panels are closed whenever they show.
  panelClock_ += realDt;
  bool panelUp = false;
  if (panelClock_ >= kPanelClickEvery) {
    panelClock_ = 0;
    panelUp_ = ClosePanels();
  }
  panelUp = panelUp_;

  if (!graph_) graph_ = autoplay::LaneGraphOf(world());
  ANAVO_Mission* mission = LegMission();
  const bool onLeg = gm->OnMission() && mission && gm->currentMission.get() == mission;

  // Another mission's marker on the way offers that mission; it is given up and the route planned again.
  if ((step_ == Step::Route || step_ == Step::Offer) && gm->OnMission() && !onLeg) {
    engine::Log::Info("Autoplay: drove into another mission's marker on the way to {}; giving it up", LegName());
    gm->OverTask();
    engine::Time::SetTimeScale(1);
    step_ = Step::Begin;
    return;
  }

  switch (step_) {
    case Step::Begin:
      if (gm->gameState != NAVO_GameStates::GameState::Started || !car->canControl || panelUp) return;
      BeginLeg();
      return;
    case Step::Route: {
      if (onLeg) {
        EnterMissionStep();
        return;
      }
      // The offer is its panel where the HUD has one; without it, the marker's slowing of the game.
      NAVO_UI_Manager* ui = NAVO_UI_Manager::Instance();
      engine::SceneObject* offerPanel = ui ? ui->TaskInfoPanel.get() : nullptr;
      if (offerPanel && offerPanel->activeInHierarchy()) {
        if (AdvertShowing()) return;
        if (OfferIsForLeg(*offerPanel, mission)) {
          engine::Log::Info("Autoplay: at the marker of {}; accepting its offer", LegName());
          WaitForOffer();
          engine::UIDriver::Click(world(), std::string(kHud) + "TaskInfoPanel/Box/Accept");
        } else if (engine::UIDriver::Click(world(), std::string(kHud) + "TaskInfoPanel/Box/Decline")) {
          engine::Log::Info("Autoplay: declining another mission's offer on the way to {}", LegName());
        }
        return;
      }
      if (!offerPanel && engine::Time::timeScale() < 0.5f) {
        engine::Log::Info("Autoplay: at the marker of {}; the offer accepts itself", LegName());
        WaitForOffer();
        return;
      }
      // Past the route's end without entering the marker: straight at it once more.
      if (VEKO_AI* ai = driver_.get(); ai && ai->lap >= 1)
        if (NAVO_Marker* marker = MarkerOf(mission)) {
          const Vector3 goal = marker->transform().position();
          Vector3 dir = goal - pos;
          dir.y = 0;
          DriveAlong({goal, goal + (dir.sqrMagnitude() > 1e-4f ? dir.normalized() * 10 : Vector3::zero())}, 4);
        }
      break;
    }
    case Step::Offer: {
      offerTime_ += realDt;
      if (onLeg) {
        EnterMissionStep();
        return;
      }
      NAVO_UI_Manager* ui = NAVO_UI_Manager::Instance();
      if (offerTime_ > kOfferPanelWait && !(ui && ui->TaskInfoPanel) && !offerForced_) {
        // A city without the offer panel would stay slowed for good: take the offer as its accept does.
        engine::Log::Warning("Autoplay: no offer panel came up at the marker of {}; entering its mission", LegName());
        offerForced_ = true;
        NAVO_UI_OfferCountdown::Enter(MarkerOf(mission));
        return;
      }
      if (offerTime_ > kOfferAcceptWait) EndLeg(false, "the offer was never accepted");
      return;
    }
    case Step::Mission: {
      if (!onLeg) {
        const bool ended = gm->lastMissionResult != 0;
        if (ended) ++legsEnded_;
        EndLeg(gm->lastMissionResult > 0, ended ? "the mission was failed" : "the mission stopped");
        return;
      }
      VEKO_AI* ai = driver_.get();
      if (!car->canControl) return;  // the countdown
      if (!ai || ai->navigationMode == VEKO_AI::NavigationMode::Off || ai->lap >= 1) {
        const bool cones = leg_ == 0;
        std::vector<Vector3> course = CourseLeft(pos);
        if (course.empty()) return;
        DriveAlong(course, cones ? 3 : 4);
      }
      break;
    }
    case Step::Panels:
      offerForced_ = false;
      quietTime_ = panelUp ? 0 : quietTime_ + realDt;
      panelsTime_ += realDt;
      if (panelsTime_ > kPanelsGiveUp && quietTime_ < kPanelsQuietFor)
        engine::Log::Warning("Autoplay: a result panel stays open with no button to close it; driving on");
      if (quietTime_ >= kPanelsQuietFor || panelsTime_ > kPanelsGiveUp) NextLeg();
      return;
  }

  legTime_ += dt;
  // Stuck is no headway: a car rocking to and fro against a wall or in a jam is as stuck as one standing.
  if (!haveAnchor_ || Vector3::Distance(pos, anchor_) > kProgress) {
    anchor_ = pos;
    haveAnchor_ = true;
    slowTime_ = 0;
  } else if (car->canControl) {
    slowTime_ += dt;
  }
  if (slowTime_ > stuckSeconds) EndLeg(false, "stuck for " + std::to_string(static_cast<int>(stuckSeconds)) + " s");
  else if (legTime_ > legTimeLimit)
    EndLeg(false, "past the time limit of " + std::to_string(static_cast<int>(legTimeLimit)) + " s");
}

/*
 * Builds and edits traffic lanes as objects in the scene, and offers helpers for vehicles, audio
 * and geometry. The order of a lane's waypoints is held in three places: the child order of their
 * objects, the list in lane.waypoints, and the next and previous links. Lane edits have to keep
 * these in step, so they set links and child order and then finish with lane.UpdateLane().
 * NewWaypoint and AddBetween leave that call to their callers.
 */
#include "traffic/Base/ZELM.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "engine/render/Renderer.h"
#include "traffic/Base/ZELM_GetBounds.h"
#include "traffic/Manager/ZELM_SceneManager.h"
#include "traffic/Network/ZELM_Lane.h"
#include "traffic/Network/ZELM_Waypoint.h"
#include "traffic/Spawner/ZELM_TrafficSpawner.h"
#include "traffic/Vehicle/ZELM_CarController.h"

using engine::Vector3;

namespace {

// Leaves out empty handles, so callers can use each pointer without a test. The result is a copy,
// which lets them change links and child order while looping over it.
std::vector<ZELM_Waypoint*> Existing(const ZELM_Lane& lane) {
  std::vector<ZELM_Waypoint*> out;
  for (const auto& w : lane.waypoints)
    if (ZELM_Waypoint* p = w.get()) out.push_back(p);
  return out;
}

}  // namespace

// An existing container has its pose reset, so a lane placed at the origin has the same local and
// world pose under it.
engine::Transform& ZELM::LaneContainer() {
  engine::World& w = engine::World::Current();
  if (engine::SceneObject* found = w.Find("ZELM_Lanes")) {
    found->transform().SetPositionAndRotation(Vector3::zero(), engine::Quaternion::identity());
    found->transform().SetLocalScale(Vector3::one());
    return found->transform();
  }
  return w.CreateObject("ZELM_Lanes").transform();
}

ZELM_Lane& ZELM::CreateNewLane() {
  engine::Transform& container = LaneContainer();
  engine::SceneObject& o = engine::World::Current().CreateObject("Lane_" + std::to_string(container.childCount()));
  o.transform().SetPositionAndRotation(Vector3::zero(), engine::Quaternion::identity());
  o.SetParent(&container.sceneObject(), true);
  o.transform().SetAsLastSibling();
  return o.AddComponent<ZELM_Lane>();
}

// Sets no next or previous link and does not refresh the lane. The lift above position comes from
// a default-made waypoint's radius, not from the radius argument.
ZELM_Waypoint& ZELM::NewWaypoint(ZELM_Lane& lane, Vector3 position, float radius, float speed) {
  engine::SceneObject& o = lane.sceneObject().CreateChild("Waypoint" + std::to_string(lane.sceneObject().childCount()));
  auto& w = o.AddComponent<ZELM_Waypoint>();
  o.transform().SetPosition(position + Vector3::up() * (ZELM_Waypoint().radius / 2));
  w.connectedLane = &lane;
  w.radius = radius;
  w.targetSpeed = speed;
  return w;
}

ZELM_Lane& ZELM::CreateNewLaneWithWaypoints(const std::vector<Vector3>& waypointPositions, float radius, float speed) {
  ZELM_Lane& lane = CreateNewLane();
  for (const Vector3& p : waypointPositions) NewWaypoint(lane, p, radius, speed);
  // ReOrderWaypoints links what lane.waypoints holds, and NewWaypoint itself adds nothing to that
  // list, so the refresh has to come first.
  lane.UpdateLane();
  ReOrderWaypoints(lane);
  lane.UpdateLane();
  return lane;
}

ZELM_Waypoint& ZELM::CreateNewWaypoint(ZELM_Lane& lane, Vector3 position, float createWithRadius,
                                       float createWithSpeed) {
  ZELM_Waypoint& w = NewWaypoint(lane, position, createWithRadius, createWithSpeed);
  lane.UpdateLane();
  return w;
}

ZELM_Waypoint& ZELM::CreateNextWaypoint(ZELM_Lane& lane, Vector3 position, float createWithRadius,
                                        float createWithSpeed) {
  ZELM_Waypoint* last = nullptr;
  // Unlike FindLastWaypointOfLane, this search also accepts entry 0, so a lane with a single
  // waypoint can be extended.
  for (auto it = lane.waypoints.rbegin(); it != lane.waypoints.rend() && !last; ++it) last = it->get();
  ZELM_Waypoint& w = NewWaypoint(lane, position, createWithRadius, createWithSpeed);
  // An empty lane has nothing to link to: the new waypoint starts the lane.
  if (last) {
    w.previousWaypoint = last;
    // On a closed lane the last waypoint already leads on. With A, B, C and C leading to A, adding
    // D gives C to D to A, and the loop stays closed.
    if (ZELM_Waypoint* n = last->nextWaypoint.get()) {
      n->previousWaypoint = &w;
      w.nextWaypoint = n;
    }
    last->nextWaypoint = &w;
  }
  w.transform().SetAsLastSibling();
  lane.UpdateLane();
  return w;
}

ZELM_Waypoint& ZELM::CreatePreviousWaypoint(ZELM_Lane& lane, Vector3 position, float createWithRadius,
                                            float createWithSpeed) {
  ZELM_Waypoint* first = FindFirstWaypointOfLane(lane);
  ZELM_Waypoint& w = NewWaypoint(lane, position, createWithRadius, createWithSpeed);
  if (first) {
    // On a closed lane the new waypoint goes between the last and the first, so here too the loop
    // stays closed.
    if (ZELM_Waypoint* p = first->previousWaypoint.get()) {
      w.previousWaypoint = p;
      p->nextWaypoint = &w;
    }
    w.nextWaypoint = first;
    first->previousWaypoint = &w;
    w.transform().SetSiblingIndex(first->transform().GetSiblingIndex());
  } else {
    w.transform().SetAsFirstSibling();
  }
  lane.UpdateLane();
  return w;
}

void ZELM::InsertWaypoint(ZELM_Lane& lane, ZELM_Waypoint& waypoint, int index) {
  std::vector<ZELM_Waypoint*> points = Existing(lane);
  // Removing the waypoint first makes index a place among the others, and one already on the lane
  // cannot appear twice. The clamp accepts any index: with three others, 9 appends at 3 and -1
  // goes to the front.
  points.erase(std::remove(points.begin(), points.end(), &waypoint), points.end());
  const int at = std::clamp(index, 0, static_cast<int>(points.size()));
  points.insert(points.begin() + at, &waypoint);
  if (waypoint.sceneObject().parent() != &lane.sceneObject()) waypoint.sceneObject().SetParent(&lane.sceneObject());
  // Child order and chain agree: the waypoint takes its place among the others and its neighbours link to it.
  for (size_t k = 0; k < points.size(); ++k) points[k]->transform().SetSiblingIndex(static_cast<int>(k));
  ZELM_Waypoint* before = at > 0 ? points[static_cast<size_t>(at - 1)] : nullptr;
  ZELM_Waypoint* after = static_cast<size_t>(at + 1) < points.size() ? points[static_cast<size_t>(at + 1)] : nullptr;
  // At an end of the lane one neighbour is missing, and the waypoint keeps the link it already had
  // on that side.
  waypoint.previousWaypoint = before ? before : waypoint.previousWaypoint.get();
  waypoint.nextWaypoint = after ? after : waypoint.nextWaypoint.get();
  if (before) before->nextWaypoint = &waypoint;
  if (after) after->previousWaypoint = &waypoint;
  waypoint.connectedLane = &lane;
  lane.UpdateLane();
  engine::Log::Info("Inserted a new waypoint on lane {}.", lane.name());
}

bool ZELM::AddWaypointsBetween(ZELM_Waypoint& wp1, ZELM_Waypoint& wp2, float minimumDistance) {
  // Written as a negation so that NaN is refused too. With zero or less, AddBetween's stopping
  // test would fail for two separate points and the recursion would go on splitting.
  if (!(minimumDistance > 0)) {
    engine::Log::Warning("Waypoints are added between two others only with a positive minimum distance.");
    return false;
  }
  ZELM_Lane* lane = wp1.connectedLane.get();
  AddBetween(wp1, wp2, minimumDistance);
  if (lane) {
    // The new waypoints were made as last children: put the children in chain order before relinking by it.
    std::vector<ZELM_Waypoint*> chain;
    ZELM_Waypoint* start = FindFirstWaypointOfLane(*lane);
    // Follows the links AddBetween has just set to learn the right order. A closed circuit would
    // lead round for ever, so the walk ends at the first waypoint met twice.
    for (ZELM_Waypoint* w = start; w && chain.size() < 100000; w = w->nextWaypoint.get()) {
      if (std::find(chain.begin(), chain.end(), w) != chain.end()) break;
      chain.push_back(w);
    }
    for (size_t k = 0; k < chain.size(); ++k)
      if (chain[k]->sceneObject().parent() == &lane->sceneObject())
        chain[k]->transform().SetSiblingIndex(static_cast<int>(k));
    lane->UpdateLane();
    ReOrderWaypoints(*lane);
    lane->UpdateLane();
  }
  return true;
}

// Halves a gap until it is at most twice the minimum, so the gaps it makes stay above the minimum.
// With 100 m and a minimum of 20, the gap becomes two of 50 and then four of 25, which adds 3
// waypoints. The two waypoints are taken as neighbours: the links between them are overwritten.
void ZELM::AddBetween(ZELM_Waypoint& wp1, ZELM_Waypoint& wp2, float minimumDistance) {
  const Vector3 a = wp1.transform().position(), b = wp2.transform().position();
  // Height is left out of the distance, though the midpoint averages all three axes.
  const float horizontal = std::hypot(a.x - b.x, a.z - b.z);
  if (horizontal <= 2 * minimumDistance) return;
  engine::SceneObject* parent = wp1.sceneObject().parent();
  engine::SceneObject& o = parent ? parent->CreateChild("GameObject") : engine::World::Current().CreateObject();
  auto& mid = o.AddComponent<ZELM_Waypoint>();
  o.transform().SetPosition((a + b) * 0.5f);
  wp1.nextWaypoint = &mid;
  mid.previousWaypoint = &wp1;
  mid.nextWaypoint = &wp2;
  wp2.previousWaypoint = &mid;
  AddBetween(wp1, mid, minimumDistance);
  AddBetween(mid, wp2, minimumDistance);
}

// Links follow list order. The first waypoint's previous link and the last one's next link are not
// touched here, so a closed circuit is not opened.
void ZELM::ReOrderWaypoints(ZELM_Lane& lane) {
  const std::vector<ZELM_Waypoint*> points = Existing(lane);
  for (size_t i = 0; i < points.size(); ++i) {
    if (i + 1 < points.size()) points[i]->nextWaypoint = points[i + 1];
    if (i > 0) points[i]->previousWaypoint = points[i - 1];
  }
  lane.UpdateLane();
}

ZELM_Waypoint* ZELM::FindFirstWaypointOfLane(const ZELM_Lane& lane) {
  for (const auto& w : lane.waypoints)
    if (w) return w.get();
  return nullptr;
}

// Stops before entry 0, so a lane with one entry has no last waypoint and CloseCircuit leaves it
// alone instead of linking it to itself.
ZELM_Waypoint* ZELM::FindLastWaypointOfLane(const ZELM_Lane& lane) {
  for (size_t i = lane.waypoints.size(); i-- > 1;)
    if (lane.waypoints[i]) return lane.waypoints[i].get();
  return nullptr;
}

void ZELM::CloseCircuit(ZELM_Lane& lane) {
  ZELM_Waypoint* first = FindFirstWaypointOfLane(lane);
  ZELM_Waypoint* last = FindLastWaypointOfLane(lane);
  if (!first || !last) return;
  first->previousWaypoint = last;
  last->nextWaypoint = first;
  lane.UpdateLane();
  engine::Log::Info("Closed circuit of lane  {}.", lane.name());
}

void ZELM::BreakCircuit(ZELM_Lane& lane) {
  ZELM_Waypoint* first = FindFirstWaypointOfLane(lane);
  ZELM_Waypoint* last = FindLastWaypointOfLane(lane);
  if (first && last) {
    first->previousWaypoint = nullptr;
    last->nextWaypoint = nullptr;
    lane.UpdateLane();
  }
  engine::Log::Info("Breaked circuit of lane  {}.", lane.name());
}

void ZELM::ReverseCircuit(ZELM_Lane& lane) {
  // Moving each waypoint to the front in turn reverses the children: A B C becomes B A C, then C B
  // A. The old links are cleared because the relinking below sets none at the two ends, where
  // stale ones would remain.
  for (ZELM_Waypoint* w : Existing(lane)) {
    w->transform().SetAsFirstSibling();
    w->nextWaypoint = nullptr;
    w->previousWaypoint = nullptr;
  }
  // Read from the children, which were just reordered, and not from lane.waypoints, which this
  // method has not refreshed yet.
  std::vector<ZELM_Waypoint*> kids;
  for (const auto& c : lane.sceneObject().children())
    if (ZELM_Waypoint* w = c->GetComponent<ZELM_Waypoint>()) kids.push_back(w);
  for (size_t k = 0; k < kids.size(); ++k) {
    if (k + 1 < kids.size()) kids[k]->nextWaypoint = kids[k + 1];
    if (k > 0) kids[k]->previousWaypoint = kids[k - 1];
  }
  lane.UpdateLane();
  engine::Log::Info("Reversed lane  {}.", lane.name());
}

void ZELM::Align(ZELM_Lane& lane, int axis, const char* axisName) {
  const std::vector<ZELM_Waypoint*> points = Existing(lane);
  float sum = 0;
  for (ZELM_Waypoint* w : points) sum += w->transform().localPosition()[axis];
  // Values of 1, 2 and 6 all become 3. The minimum divisor of 1 keeps an empty lane from dividing
  // by zero.
  const float mean = sum / static_cast<float>(std::max<size_t>(points.size(), 1));
  for (ZELM_Waypoint* w : points) {
    Vector3 p = w->transform().localPosition();
    p[axis] = mean;
    w->transform().SetLocalPosition(p);
  }
  lane.UpdateLane();
  engine::Log::Info("Aligned all waypoints {} positions of the lane {}.", axisName, lane.name());
}

void ZELM::UpdateEverything() {
  if (ZELM_SceneManager* m = ZELM_SceneManager::Instance()) m->UpdateEverything();
  engine::Log::Info("Updated all lanes and their waypoints.");
}

// Makes no object itself: it hands out the owner of what Instance() returns, or null when that is
// null.
engine::SceneObject* ZELM::CreateSceneManager() {
  ZELM_SceneManager* m = ZELM_SceneManager::Instance();
  return m ? m->owner() : nullptr;
}

void ZELM::CheckHeadlights() {
  ZELM_SceneManager* m = ZELM_SceneManager::Instance();
  if (ZELM_TrafficSpawner* s = m ? m->spawner.get() : nullptr) s->CheckIsNight();
}

// There is no default case, so a new vehicle type needs its own line here; until then it gives
// false for every lane.
bool ZELM::EqualVehicleType(ZELM_VehicleTypes::VehicleType t, const ZELM_Lane& lane) {
  using T = ZELM_VehicleTypes::VehicleType;
  switch (t) {
    case T::Light: return lane.supportedLight;
    case T::Medium: return lane.supportedMedium;
    case T::Heavy: return lane.supportedHeavy;
    case T::Sedan: return lane.supportedSedan;
    case T::Taxi: return lane.supportedTaxi;
    case T::Bus: return lane.supportedBus;
    case T::Exotic: return lane.supportedExotic;
    case T::Van: return lane.supportedVan;
    case T::Police: return lane.supportedPolice;
  }
  return false;
}

// The corners may come in any order, since low and high are picked per axis; std::clamp requires
// low not to exceed high. With 5 and 1 on an axis, 7 becomes 5.
Vector3 ZELM::ClampVector(Vector3 value, Vector3 first, Vector3 second) {
  Vector3 out;
  for (int k = 0; k < 3; ++k)
    out[k] = std::clamp(value[k], std::min(first[k], second[k]), std::max(first[k], second[k]));
  return out;
}

// Projects onto the endless line, so the result can lie behind linePnt or beyond lineDir's length.
// From the origin along (2, 0, 0), d is (1, 0, 0) and the point (3, 4, 0) gives (3, 0, 0). A
// direction of almost no length gives linePnt.
Vector3 ZELM::NearestPointOnLine(Vector3 linePnt, Vector3 lineDir, Vector3 point) {
  const float len = lineDir.magnitude();
  const Vector3 d = len > 0.00001f ? lineDir / len : Vector3::zero();
  return linePnt + d * Vector3::Dot(point - linePnt, d);
}

engine::AudioSource& ZELM::NewAudioSource(engine::SceneObject& go, Vector3 localPosition, const std::string& audioName,
                                          float minDistance, float maxDistance, float volume,
                                          std::shared_ptr<engine::AudioClip> audioClip, bool loop, bool playNow) {
  // The sources of one object share a single holder child, found by name, so later calls reuse it.
  engine::SceneObject* holder = nullptr;
  for (const auto& c : go.children())
    if (c->name() == "All Audio Sources") holder = c.get();
  if (!holder) {
    holder = &go.CreateChild("All Audio Sources");
    holder->transform().SetLocalPosition(Vector3::zero());
    holder->transform().SetLocalRotation(engine::Quaternion::identity());
  }
  engine::SceneObject& o = holder->CreateChild(audioName);
  o.transform().SetPositionAndRotation(go.transform().position(), go.transform().rotation());
  o.transform().SetLocalPosition(localPosition);
  auto& src = o.AddComponent<engine::AudioSource>();
  src.minDistance = minDistance;
  src.maxDistance = maxDistance;
  src.volume = volume;
  src.clip = std::move(audioClip);
  src.loop = loop;
  src.dopplerLevel = 0;
  src.ignoreListenerPause = false;
  src.ignoreListenerVolume = false;
  // Two zero distances select a blend of 0, a sound without position; any other pair gives 1,
  // fully positional.
  src.spatialBlend = (minDistance == 0 && maxDistance == 0) ? 0.0f : 1.0f;
  src.playOnAwake = playNow;
  if (playNow) src.Play();
  return src;
}

bool ZELM::CreateWheelColliders(ZELM_CarController& car) {
  car.sceneObject().SetActive(true);
  std::vector<engine::Transform*> models;
  // The models are checked before anything is removed or created, so a missing one leaves the
  // existing colliders in place.
  for (const auto& w : car.wheels) {
    if (!w.wheelModel) {
      engine::Log::Error(
          "You haven't choosen your wheel models properly. Please select all of your wheel models before creating "
          "wheel colliders. Script needs to know their sizes and positions, aye?");
      return false;
    }
    models.push_back(w.wheelModel.get());
  }
  engine::Transform& root = car.transform();
  const engine::Quaternion kept = root.rotation();
  // Renderer bounds are boxes along the world axes; on a turned car their z extent would mix the
  // wheel's length and width. The car therefore stands at identity while they are read, and each
  // path from here on must restore the kept rotation.
  root.SetRotation(engine::Quaternion::identity());
  // A second run replaces the first set instead of adding another under it.
  std::vector<engine::SceneObject*> old;
  for (const auto& c : car.sceneObject().children())
    if (c->name() == "Wheel Colliders") old.push_back(c.get());
  for (engine::SceneObject* o : old) car.world().DestroyImmediate(o);
  engine::SceneObject& holder = car.sceneObject().CreateChild("Wheel Colliders");
  holder.transform().SetLocalPosition(Vector3::zero());
  holder.transform().SetLocalRotation(engine::Quaternion::identity());
  holder.transform().SetLocalScale(Vector3::one());
  std::vector<engine::WheelCollider*> made;
  for (engine::Transform* m : models) {
    engine::SceneObject& o = holder.CreateChild(m->sceneObject().name());
    o.transform().SetPositionAndRotation(ZELM_GetBounds::GetBoundsCenter(*m), root.rotation());
    o.transform().SetLocalScale(Vector3::one());
    auto& wc = o.AddComponent<engine::WheelCollider>();
    float widest = 0, radius = 0;
    for (engine::Renderer* r : m->sceneObject().GetComponentsInChildren<engine::Renderer>(true)) {
      if (r->owner() == car.owner()) continue;
      const engine::Bounds b = r->bounds();
      // The renderer with the greatest z extent decides, so smaller parts of the wheel do not set
      // its size. Half its height is the radius, divided by the car's scale: 0.7 at a scale of 2
      // gives 0.35. The lower bound on the scale prevents a division by zero.
      if (b.extents.z > widest) {
        widest = b.extents.z;
        radius = b.extents.y / std::fmax(root.localScale().y, 1e-6f);
      }
    }
    // Without a usable renderer the collider keeps its own default radius.
    if (radius > 0) wc.radius = radius;
    wc.suspensionSpring = {45000, 2500, 0.5f};
    wc.suspensionDistance = 0.2f;
    wc.forceAppPointDistance = 0.1f;
    wc.mass = 40;
    wc.wheelDampingRate = 1;
    wc.forwardFriction = {0.375f, 1, 0.8f, 0.5f, 1.25f};
    wc.sidewaysFriction = {0.275f, 1, 0.5f, 0.75f, 1.25f};
    made.push_back(&wc);
  }
  // The list was filled in the order of car.wheels, so equal indices mean the same wheel. This
  // also replaces the references to colliders destroyed above.
  for (size_t i = 0; i < car.wheels.size() && i < made.size(); ++i) car.wheels[i].wheelCollider = made[i];
  root.SetRotation(kept);
  engine::Log::Info("Created wheel colliders for {}.", car.name());
  return true;
}

#pragma once
// The game's unattended player: leaves the loading scene as the game does, presses Play in the main menu,
// then in the night city drives the player's car with the AI driver to the cone run's marker and through
// its course, then to the checkpoint run's and through its gates, closing the result panels as it goes.
#include <string>
#include <vector>

#include "city/Missions/NAVO_MissionObjective_Checkpoint.h"
#include "city/Missions/NAVO_MissionObjective_Trailblazer.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "game/Scripts/Autoplay/AutoplayRoute.h"
#include <optional>

class ANAVO_Mission;
class NAVO_GameplayManager;
class NAVO_Marker;
class VEKO_AI;
class VEKO_AIBrakeZone;
class VEKO_CarController;

class Autoplay : public engine::Component {
 public:
  CD_COMPONENT(Autoplay, engine::Component)

  static constexpr const char* kGameplayScene = "Gameplay_night";
  static constexpr const char* kPlayButton = "StartGame";

  struct Summary {
    std::vector<std::string> scenes;  ///< in the order first visited
    int won = 0, lost = 0;
    int moneyBefore = 0, moneyAfter = 0;
    int rewardsWon = 0;     ///< the rewards of the missions won
    double distance = 0;    ///< m driven by the player's car
    bool reachedEnd = false;  ///< both legs were played and a mission came to its end by itself
  };

  float legTimeLimit = 900;  ///< s of game time for reaching a marker and finishing its mission
  float stuckSeconds = 25;   ///< s of game time without getting 10 m further that count as stuck
  float menuWait = 30;       ///< s in the menu without a Play button before giving up
  bool repeat = false;       ///< take the legs again and again (the soak)

  // A persistent driver in the current world's scenes.
  static Autoplay& Begin(engine::World& world);

  bool finished() const { return finished_; }
  bool failed() const { return failed_; }
  const Summary& summary() const { return summary_; }

  void Start() override;
  void Update() override;

 private:
  enum class Step { Begin, Route, Offer, Mission, Panels };
  enum class Kind { ConeRun, CheckpointRun };

  void UpdateMenu();
  void UpdateGameplay();
  void BeginLeg();
  void EndLeg(bool won, const std::string& why);
  void NextLeg();
  void Finish(bool failed);
  ANAVO_Mission* LegMission();
  NAVO_Marker* MarkerOf(const ANAVO_Mission* mission) const;
  VEKO_AI* Driver(VEKO_CarController& car);
  void DriveAlong(const std::vector<engine::Vector3>& points, int passDistance);
  void KeepToSpeedCap();  // each frame: the driver no faster than it can still slow for the corners ahead
  // m along the route to the nearest vehicle on it within reach; -1 for none.
  float CarAheadDistance(const VEKO_CarController& car, size_t next, bool ignoreTraffic) const;
  void HoldStill();
  void WaitForOffer();      // stopped at a marker, its offer to come
  void EnterMissionStep();  // the leg's mission runs: its own course from here
  std::vector<engine::Vector3> CourseLeft(engine::Vector3 from) const;
  bool ClosePanels();
  bool AdvertShowing() const;
  static bool OfferIsForLeg(engine::SceneObject& offerPanel, const ANAVO_Mission* mission);
  const char* LegName() const;

  Summary summary_;
  bool finished_ = false, failed_ = false;
  std::string lastScene_;
  float menuTime_ = 0;
  bool playClicked_ = false;
  Step step_ = Step::Begin;
  size_t leg_ = 0;
  static constexpr int kTriesPerLeg = 3;
  int tries_ = 0;       ///< times the car got stuck on this leg
  bool again_ = false;  ///< the leg ended stuck and is taken again
  int legsEnded_ = 0;  ///< legs whose mission ended by itself, this round
  float legTime_ = 0, slowTime_ = 0, offerTime_ = 0, quietTime_ = 0, panelsTime_ = 0;
  bool haveLastPos_ = false, haveAnchor_ = false;
  float heldTime_ = 0;  ///< s standing behind traffic or a red light
  float passTime_ = 0;  ///< s left of driving round a standstill
  engine::Vector3 anchor_;  ///< where the car was when it last made headway
  engine::Vector3 lastPos_;
  engine::Ref<engine::SceneObject> route_;
  engine::Ref<VEKO_AI> driver_;
  engine::Ref<VEKO_AIBrakeZone> speedZone_;  ///< on the route, the driver kept in it
  std::vector<engine::Vector3> routePoints_;
  std::vector<float> routeSpeeds_;  ///< km/h at each route point
  engine::Ref<NAVO_GameplayManager> manager_;  ///< of the city the driver is in
  std::optional<autoplay::LaneGraph> graph_;
  float panelClock_ = 0, reportClock_ = 0;
  bool panelUp_ = false;
  bool offerForced_ = false;
  bool missionsFound_ = false;
  engine::Ref<NAVO_MissionObjective_Trailblazer> cones_;
  engine::Ref<NAVO_MissionObjective_Checkpoint> gates_;
};

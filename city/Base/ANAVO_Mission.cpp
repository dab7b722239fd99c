/*
 * Fills in a mission's design-time defaults by looking its own type name up in a small table.
 */
#include "city/Base/ANAVO_Mission.h"

#include <string_view>

#include "city/Missions/NAVO_MissionObjectivePosition.h"

CD_REGISTER(ANAVO_Mission)

ANAVO_Mission::~ANAVO_Mission() = default;

void ANAVO_Mission::Reset() {
  struct Kind {
    std::string_view type;
    const char* info;
    float seconds;
  };
  // A type that matches no row keeps the values it has; a Race gets 135 seconds, a time limit and
  // no instant start.
  static constexpr Kind kinds[] = {
      {"NAVO_MissionObjective_Trailblazer", "Hit All Cones Before The Time Runs Out!", 10},
      {"NAVO_MissionObjective_Checkpoint", "Pass All Checkpoints Before The Time Runs Out!", 15},
      {"NAVO_MissionObjective_Race", "Win The Race!", 135},
      {"NAVO_MissionObjective_Pursuit", "Take Him Out!", 135},
  };
  for (const Kind& k : kinds)
    if (k.type == TypeName()) {
      misssionStartInfo = k.info;
      time = k.seconds;
      startMissionInstantly = false;
      timeLimited = true;
      return;
    }
}

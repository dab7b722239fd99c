#pragma once
// The traffic package's settings: editor colours, the templates its tools place, and the two layer names.
#include <string>

#include "engine/core/Assets.h"
#include "engine/math/Color.h"

class ZELM_Settings : public engine::Asset {
 public:
  CD_TYPE(ZELM_Settings, engine::Asset)

  // Templates by asset name (templates/<name>.json).
  std::string trafficSpawner, demoCamera, demoUICanvas;
  engine::Color unselectedWaypointColor{1, 0.92156863f, 0.015686275f, 1};
  engine::Color selectedWaypointColor{1, 0, 0, 1};
  engine::Color firstWaypointColor{0, 1, 0, 1};
  engine::Color lastWaypointColor{0, 0, 1, 1};
  engine::Color arrowColor{0, 1, 0, 1};
  engine::Color textColor{0, 0, 1, 1};
  engine::Color unselectedLaneColor{1, 0.92156863f, 0.015686275f, 1};
  engine::Color selectedLaneColor{0, 0, 1, 1};
  float textDistance = 100;
  bool layerChildren = true;
  std::string trafficVehiclesLayer = "ZELM_TrafficVehicle";
  std::string trafficLightsLayer = "ZELM_TrafficLight";

  CD_FIELDS(trafficSpawner, demoCamera, demoUICanvas, unselectedWaypointColor, selectedWaypointColor,
            firstWaypointColor, lastWaypointColor, arrowColor, textColor, unselectedLaneColor, selectedLaneColor,
            textDistance, layerChildren, trafficVehiclesLayer, trafficLightsLayer)

  // Loaded once by type name; nullptr while the record is missing, looked for again on the next call.
  static ZELM_Settings* Instance();
};

#pragma once
// A demo button that loads one of the package's demo scenes through the demo loader.
#include <string>

#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_SceneSelector : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_SceneSelector, VEKO_UIComponent)

  enum class DemoScene {
    AIO,
    City,
    CitySelectVehicle,
    Damage,
    Transport,
    Blank,
    BlankAPI,
    BlankCustomization,
    BlankOverrideInputs,
    CityTraffic,
    OnlineLobby,
    OnlineCity,
    CityOnFootFPS,
    CityOnFootTPS,
    BlankOnFootFPS,
    BlankOnFootTPS,
    OnlineRelay
  };

  DemoScene demoScene = DemoScene::AIO;
  std::string sceneIndex;

  CD_FIELDS(demoScene, sceneIndex)

  // The scene path the button loads; empty for the scenes this build does not have.
  std::string ScenePath() const;
  void OnClick();
  CD_METHODS(OnClick)
};

CD_ENUM_NAMES(VEKO_UI_SceneSelector::DemoScene, "AIO", "City", "CitySelectVehicle", "Damage", "Transport", "Blank",
              "BlankAPI", "BlankCustomization", "BlankOverrideInputs", "CityTraffic", "OnlineLobby", "OnlineCity",
              "CityOnFootFPS", "CityOnFootTPS", "BlankOnFootFPS", "BlankOnFootTPS", "OnlineRelay")

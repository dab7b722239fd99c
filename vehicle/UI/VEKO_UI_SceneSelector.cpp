/*
 * Maps the chosen demo scene to a path from the demo scene settings and passes it to the demo
 * loader on a click. An empty path means there is nothing to load.
 */
#include "vehicle/UI/VEKO_UI_SceneSelector.h"

#include "vehicle/Demo/VEKO_DemoAIO.h"
#include "vehicle/Settings/VEKO_DemoScenes.h"

CD_REGISTER(VEKO_UI_SceneSelector)

std::string VEKO_UI_SceneSelector::ScenePath() const {
  const VEKO_DemoScenes* s = VEKO_DemoScenes::Instance();
  // Missing settings give the same empty result as a scene without a path.
  if (!s) return {};
  switch (demoScene) {
    case DemoScene::AIO: return s->path_city_AIO;
    case DemoScene::City: return s->path_demo_City;
    case DemoScene::CitySelectVehicle: return s->path_demo_CarSelection;
    case DemoScene::Damage: return s->path_demo_Damage;
    case DemoScene::Transport: return s->path_demo_Transport;
    case DemoScene::Blank: return s->path_demo_BlankMobile;
    case DemoScene::BlankAPI: return s->path_demo_APIBlank;
    case DemoScene::BlankCustomization: return s->path_demo_Customization;
    case DemoScene::BlankOverrideInputs: return s->path_demo_OverrideInputs;
    case DemoScene::CityTraffic: return s->path_demo_CityWithTraffic;
    // The online and on-foot choices have no case above and end here, for example OnlineLobby.
    default: return {};
  }
}

void VEKO_UI_SceneSelector::OnClick() {
  const std::string path = ScenePath();
  // Stops here so that the loader is not called with an empty path.
  if (path.empty()) return;
  if (VEKO_DemoAIO* aio = VEKO_DemoAIO::Instance()) aio->LoadScene(path);
}

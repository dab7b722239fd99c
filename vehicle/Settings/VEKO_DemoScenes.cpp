/*
 * Registers the demo scene record, hands it out through a static cache and rewrites its path
 * fields in bulk. Both bulk methods walk lists of pointers to the members, so a new scene field
 * has to be added to those lists by hand.
 */
#include "vehicle/Settings/VEKO_DemoScenes.h"

#include "vehicle/Settings/VEKO_GetAssetPath.h"
#include "vehicle/Settings/VEKO_SettingsRecord.h"

CD_REGISTER(VEKO_DemoScenes)

VEKO_DemoScenes* VEKO_DemoScenes::Instance() {
  static std::shared_ptr<VEKO_DemoScenes> cache;
  return veko_detail::LoadRecord(cache);
}

// Overwrites any path the record already held, because GetAssetPath ignores its argument and
// returns an empty string; the scene names stay as they are.
void VEKO_DemoScenes::GetPaths() {
  // Scene references carry no asset object in the built game, so every path is empty.
  for (std::string* p : {&path_demo_protototype, &path_city_AIO, &path_demo_City, &path_demo_CarSelection,
                         &path_demo_APIBlank, &path_demo_BlankMobile, &path_demo_Damage, &path_demo_Customization,
                         &path_demo_OverrideInputs, &path_demo_Transport, &path_demo_CityWithTraffic})
    *p = VEKO_GetAssetPath::GetAssetPath(nullptr);
}

// Ten references are cleared but eleven paths, since demo_protototype keeps its name while its
// path is emptied.
void VEKO_DemoScenes::Clean() {
  for (std::string* s : {&city_AIO, &demo_City, &demo_CarSelection, &demo_APIBlank, &demo_BlankMobile, &demo_Damage,
                         &demo_Customization, &demo_OverrideInputs, &demo_Transport, &demo_CityWithTraffic})
    s->clear();
  for (std::string* p : {&path_demo_protototype, &path_city_AIO, &path_demo_City, &path_demo_CarSelection,
                         &path_demo_APIBlank, &path_demo_BlankMobile, &path_demo_Damage, &path_demo_Customization,
                         &path_demo_OverrideInputs, &path_demo_Transport, &path_demo_CityWithTraffic})
    p->clear();
}

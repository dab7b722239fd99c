#pragma once
// The all-in-one demo loader: one instance kept across scene loads that loads demo scenes in the background.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "vehicle/Base/VEKO_GenericComponent.h"

namespace engine {
class AsyncOperation;
}

class VEKO_DemoAIO : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_DemoAIO, VEKO_GenericComponent)

  engine::Ref<engine::SceneObject> loading, content, credits, back;
  std::vector<engine::Ref<engine::Button>> onlineButtons, extrasButtons, cityTrafficButtons;
  engine::Ref<engine::SceneObject> onlineInfo, extrasInfo, cityTrafficInfo;
  std::shared_ptr<engine::AsyncOperation> async;

  CD_FIELDS(loading, content, credits, back, onlineButtons, extrasButtons, cityTrafficButtons, onlineInfo, extrasInfo,
            cityTrafficInfo)

  static VEKO_DemoAIO* Instance();
  // Loads the scene of that name in the background; the city AIO scene shows the content and credits.
  void LoadScene(const std::string& sceneIndex);
  CD_METHODS(LoadScene)

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static engine::Ref<VEKO_DemoAIO>& instance();
  engine::HandlerId sceneLoaded_ = 0;
  bool subscribed_ = false;
};

#pragma once
// The full-screen panel the local advert client plays its adverts on: a cover, the time left and a close button.
#include <memory>

#include "engine/core/Component.h"
#include "engine/services/AdInfo.h"

namespace engine {
class LocalAdMediationClient;
class SceneObject;
class Text;
}  // namespace engine

// Does nothing when the game runs with another advert client.
class LocalAdPanel : public engine::Component {
 public:
  CD_COMPONENT(LocalAdPanel, engine::Component)

  bool isOpen() const;
  // The player's close button: ends the advert early.
  void Close();
  CD_METHODS(Close)

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void OnPanel(bool open, const engine::AdInfo& advert);

  std::shared_ptr<engine::LocalAdMediationClient> client_;
  engine::Ref<engine::SceneObject> panel_;
  engine::Ref<engine::Text> title_;
  engine::Ref<engine::Text> countdown_;
};

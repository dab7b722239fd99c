#pragma once
// The player's profile card: the avatar of the chosen gender and the nickname.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

class PlayerInfoPanel : public engine::Component {
 public:
  CD_COMPONENT(PlayerInfoPanel, engine::Component)

  static constexpr const char* kGenderKey = "Six";
  static constexpr const char* kNickNameKey = "NickName";

  engine::Ref<engine::Text> NickName;
  std::vector<std::shared_ptr<engine::Sprite>> headSprites;  ///< by gender

  CD_FIELDS(NickName, headSprites)

  void RefreshUI();
  CD_METHODS(RefreshUI)

  void OnEnable() override { RefreshUI(); }
};

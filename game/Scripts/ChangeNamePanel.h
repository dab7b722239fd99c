#pragma once
// The menu's name-and-avatar panel. Done stores the gender and, when one was typed, the nickname; leaving it
// without a name (or by Close) keeps the stored name.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

class PlayerInfoPanel;

class ChangeNamePanel : public engine::Component {
 public:
  CD_COMPONENT(ChangeNamePanel, engine::Component)

  static constexpr int kNameLimit = 10;

  engine::Ref<engine::InputField> nameField;
  engine::Ref<engine::Button> ManBtn, WomenBtn;  ///< each one's first child is its selection mark
  engine::Ref<PlayerInfoPanel> playerInfoPanel;
  int gender = 0;  ///< 0 man, 1 woman
  std::string typedName;

  CD_FIELDS(nameField, ManBtn, WomenBtn, playerInfoPanel, gender)

  void OnClickMan();
  void OnClickWomen();
  void OnClickDone();
  void OnClickClose();

  CD_METHODS(OnClickMan, OnClickWomen, OnClickDone, OnClickClose)

  void Start() override;

 private:
  void ShowMarks();
  // Hides the panel and goes back to the car shop; `name`, when not empty, becomes the player's name.
  void Leave(const std::string& name);
};

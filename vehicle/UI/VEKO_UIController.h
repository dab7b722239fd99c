#pragma once
// One on-screen pedal or button: a press value that ramps up while a finger holds it, with multi-touch sliding.
#include <map>
#include <memory>

#include "engine/render/AssetField.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UIController : public VEKO_UIComponent,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IPointerMoveHandler,
                          public engine::IPointerEnterHandler,
                          public engine::IPointerExitHandler {
 public:
  CD_COMPONENT(VEKO_UIController, VEKO_UIComponent)

  engine::Ref<engine::Button> button;  ///< not interactable: the control is forced off
  float input = 0;                     ///< press value, 0..1
  float sensitivity = 5;               ///< rise per second while pressed
  float gravity = 5;                   ///< fall per second while released
  bool isPressing = false;
  std::shared_ptr<engine::Sprite> DownSprite;
  std::shared_ptr<engine::Sprite> UpSprite;

  CD_FIELDS(button, sensitivity, gravity, DownSprite, UpSprite)

  // Which control each pointer id holds; shared by every control for the whole run.
  static std::map<int, engine::Ref<VEKO_UIController>>& activePointers();

  virtual void OnPointerDown(engine::PointerEventData& eventData) override;
  virtual void OnPointerUp(engine::PointerEventData& eventData) override;
  virtual void OnPointerMove(engine::PointerEventData& eventData) override;
  virtual void OnPointerEnter(engine::PointerEventData& eventData) override;
  virtual void OnPointerExit(engine::PointerEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Press(int pointerId);
  // Releases whatever control `pointerId` holds.
  static void ReleasePointer(int pointerId);
  void ShowFace(const std::shared_ptr<engine::Sprite>& sprite);
};

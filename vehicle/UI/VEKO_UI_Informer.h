/*
 * Declares the on-screen informer together with its countdown, its event subscription and its
 * cached scene-wide instance.
 */
#pragma once
// Shows the vehicle package's short information texts for three seconds.
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "vehicle/Base/VEKO_UIComponent.h"
#include "vehicle/Event/VEKO_EventList.h"

class VEKO_UI_Informer : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_Informer, VEKO_UIComponent)

  engine::Ref<engine::Text> informerText;
  // Its scene object is what gets switched on and off; Display ignores a text unless both this and
  // informerText are set.
  engine::Ref<engine::CanvasGroup> cGroup;
  float timer = 3;          ///< seconds a text stays
  float remainingTime = 0;  ///< seconds

  CD_FIELDS(informerText, cGroup, timer)

  static VEKO_UI_Informer* Instance();
  void Display(const std::string& textToDisplay);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Returns the cache itself by reference so that Instance() can refill it.
  static engine::Ref<VEKO_UI_Informer>& instance();
  // 0 stands for no subscription.
  VEKO_EventList<const std::string&>::Id subscription_ = 0;
};

#pragma once
// The scene's one toast: a message stays up for 5 seconds of game time; a new one replaces it at once.
#include <string>

#include "city/Base/ANAVO_Component.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"

class NAVO_UI_Informer : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_UI_Informer, ANAVO_Component)

  engine::Ref<engine::SceneObject> content;  ///< the toast's visible part, shown while the timer runs
  engine::Ref<engine::Text> infoText;
  engine::Ref<engine::Animator> animator;  ///< optional show animation, restarted by each message
  std::string text;                        ///< the message up now; empty once the toast is hidden
  float displayTimer = 0;                  ///< seconds left

  CD_FIELDS(content, infoText, animator)

  // The cached informer, else the first in the scene; nullptr when the scene has none.
  static NAVO_UI_Informer* Instance();
  void Info(const std::string& info);
  // Info on the scene's informer; dropped when there is none.
  static void Show(const std::string& info);

  void Update() override;
};

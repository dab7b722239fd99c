#pragma once
// Shows the game's short texts (toasts) for 5 seconds.
#include <string>

#include "city/Base/ANAVO_Component.h"

class NAVO_UI_Informer : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_UI_Informer, ANAVO_Component)

  std::string text;         ///< the text shown
  float remainingTime = 0;  ///< seconds it stays

  // The cached informer, else the first in the scene; nullptr when the scene has none.
  static NAVO_UI_Informer* Instance();
  void Info(const std::string& info);
  // Info on the scene's informer, when there is one.
  static void Show(const std::string& info);

  void Update() override;
};

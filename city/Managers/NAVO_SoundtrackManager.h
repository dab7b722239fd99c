#pragma once
// Plays the menu, casual and pursuit music across scenes.
#include <vector>

#include "city/Base/ANAVO_Manager.h"

class NAVO_SoundtrackManager : public ANAVO_Manager {
 public:
  CD_COMPONENT(NAVO_SoundtrackManager, ANAVO_Manager)
};

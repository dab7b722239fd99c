#pragma once
// Marks the housing object of a lamp (the settings' light-box template carries it); no behaviour of its own.
#include "vehicle/Base/VEKO_GenericComponent.h"

class VEKO_LightBox : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_LightBox, VEKO_GenericComponent)
  VEKO_LightBox() { SetReceivesUpdates(false); }
};

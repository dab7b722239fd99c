#pragma once
// One ground material's skid-mark strip: a ring of sections, each continuing the one before it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class VEKO_Skidmarks : public engine::Component {
 public:
  CD_COMPONENT(VEKO_Skidmarks, engine::Component)

  struct Section {
    engine::Vector3 position;
    engine::Vector3 normal;
    float intensity = 0;  ///< 0..1
    float width = 0;      ///< metres
    int lastIndex = -1;   ///< section this one continues; -1 starts a mark
  };

  int maxSections = 1024;
  CD_FIELDS(maxSections)

  VEKO_Skidmarks() { SetReceivesUpdates(false); }
  // Lays a section and returns its index in the ring.
  int AddSection(engine::Vector3 position, engine::Vector3 normal, float intensity, float width, int lastIndex);
  void Clean();
  const std::vector<Section>& sections() const { return sections_; }

 private:
  std::vector<Section> sections_;
  int next_ = 0;
};

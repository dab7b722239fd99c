#include "vehicle/Others/VEKO_Skidmarks.h"

#include <algorithm>

CD_REGISTER(VEKO_Skidmarks)

int VEKO_Skidmarks::AddSection(engine::Vector3 position, engine::Vector3 normal, float intensity, float width,
                               int lastIndex) {
  int capacity = std::max(maxSections, 1);
  Section s{position, normal, std::clamp(intensity, 0.0f, 1.0f), width, lastIndex};
  int index = next_;
  if (static_cast<int>(sections_.size()) < capacity) sections_.push_back(s);
  else
    sections_[static_cast<size_t>(index)] = s;
  next_ = (next_ + 1) % capacity;
  return index;
}

void VEKO_Skidmarks::Clean() {
  sections_.clear();
  next_ = 0;
}

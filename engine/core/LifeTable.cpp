#include "engine/core/LifeTable.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <vector>

namespace engine::detail {
namespace {

struct Slots {
  std::mutex mutex;
  uint32_t next = 1;            // first slot never handed out
  std::vector<uint32_t> free;   // released slots, newest last
  uint32_t dropped = 0;         // slots whose generations ran out
};
Slots& State() {
  static Slots* s = new Slots();  // never destroyed: objects may go during static teardown
  return *s;
}

}  // namespace

alignas(64) constinit uint32_t LifeTable::gens_[LifeTable::kSlots] = {};

uint32_t LifeTable::Take() {
  Slots& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.free.empty()) {
    const uint32_t slot = s.free.back();
    s.free.pop_back();
    return slot;
  }
  if (s.next >= kSlots) {
    std::fputs("engine: more objects alive at once than the handle table holds\n", stderr);
    std::abort();
  }
  return s.next++;
}

void LifeTable::Release(uint32_t slot) {
  Slots& s = State();
  std::lock_guard lock(s.mutex);
  // A slot at the last generation is never reused: its next owner's end would wrap to a value old handles
  // may still hold.
  if (Generation(slot) == std::numeric_limits<uint32_t>::max()) {
    ++s.dropped;
    return;
  }
  s.free.push_back(slot);
}

uint32_t LifeTable::InUse() {
  Slots& s = State();
  std::lock_guard lock(s.mutex);
  return s.next - 1 - static_cast<uint32_t>(s.free.size()) - s.dropped;
}

}  // namespace engine::detail

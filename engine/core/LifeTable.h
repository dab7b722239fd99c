#pragma once
// The generations behind every Ref: one 32-bit word an object, in chunks that never move.
#include <cstdint>

namespace engine::detail {

// A slot's generation is the one its live object was given; destroying the object moves it on, so every
// handle holding the old value reads empty, and the slot can later serve a new object without any handle
// mistaking it for the old one. Slots are handed out in creation order (freed ones first, newest freed
// first), so the objects of one car share a few lines of the table.
//
// The table is one static array that never moves: the system backs only the pages that slots have
// reached, and a read is a single indexed compare.
//
// Taking and freeing slots is safe on any thread. Generations are read and moved on without atomics: like
// the destroyed flag they mirror, handles are read on the thread that destroys their objects.
class LifeTable {
 public:
  static constexpr uint32_t kSlots = 1u << 24;  // objects alive at once; 64 MB of address space
  // Slot 0 is never handed out and keeps generation 0: the empty handle reads it like any other.
  static constexpr uint32_t kNoSlot = 0;

  static uint32_t Generation(uint32_t slot) { return gens_[slot]; }

  // A free slot for a new object; the object's generation is Generation(slot) from now until Retire.
  static uint32_t Take();
  // The object is destroyed: handles to it read empty from now on. Once per Take.
  static void Retire(uint32_t slot) { ++gens_[slot]; }
  // The object is gone; the slot may serve the next one.
  static void Release(uint32_t slot);

  // Slots handed out and not released (for tests).
  static uint32_t InUse();

 private:
  alignas(64) static uint32_t gens_[kSlots];
};

}  // namespace engine::detail

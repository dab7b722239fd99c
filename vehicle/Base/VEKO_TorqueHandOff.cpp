#include "vehicle/Base/VEKO_TorqueHandOff.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <typeinfo>

#include "vehicle/Vehicle/VEKO_Clutch.h"
#include "vehicle/Vehicle/VEKO_Differential.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"

namespace veko {
namespace {

enum class Stage : unsigned char { kNone, kClutch, kGearbox, kDifferential };

// True when the listener names ReceiveOutput: two word compares on the name's bytes, in place of a call.
bool NamesReceiveOutput(const std::string& method) {
  static constexpr char kName[] = "ReceiveOutput";
  static constexpr size_t kLength = sizeof(kName) - 1;
  static_assert(kLength > 8 && kLength <= 16);
  if (method.size() != kLength) return false;
  uint64_t head, tail, nameHead, nameTail;
  std::memcpy(&head, method.data(), 8);
  std::memcpy(&tail, method.data() + kLength - 8, 8);
  std::memcpy(&nameHead, kName, 8);
  std::memcpy(&nameTail, kName + kLength - 8, 8);
  return head == nameHead && tail == nameTail;
}

// The stage the event's method lookup would reach for this listener, when that is one of the three.
// The exact type only: a type derived from a stage may declare a ReceiveOutput of its own. The type records
// are told apart by address; one type seen under two records would only take the event's route.
Stage DirectStage(const engine::PersistentListener& l, const engine::Object* target) {
  if (!target || !l.argument.is_null() || !NamesReceiveOutput(l.method)) return Stage::kNone;
  const std::type_info* type = &typeid(*target);
  if (type == &typeid(VEKO_Clutch)) return Stage::kClutch;
  if (type == &typeid(VEKO_Gearbox)) return Stage::kGearbox;
  if (type == &typeid(VEKO_Differential)) return Stage::kDifferential;
  return Stage::kNone;
}

// Hands the record to a listener of a direct stage; false for any other listener.
bool HandOnDirect(Stage stage, engine::Object* target, VEKO_Output record) {
  switch (stage) {
    case Stage::kClutch: static_cast<VEKO_Clutch*>(target)->ReceiveOutput(record); return true;
    case Stage::kGearbox: static_cast<VEKO_Gearbox*>(target)->ReceiveOutput(record); return true;
    case Stage::kDifferential: static_cast<VEKO_Differential*>(target)->ReceiveOutput(record); return true;
    case Stage::kNone: break;
  }
  return false;
}

}  // namespace

void HandOnTorque(const VEKO_Event_Output& event, VEKO_Output record) {
  const auto& listeners = event.persistent;
  const size_t n = listeners.size();
  // Most stages wire exactly one next stage: it is handed on without the lists below.
  if (n == 1 && event.listenerCount() == 1) {
    engine::Object* target = listeners[0].target.get();
    if (!HandOnDirect(DirectStage(listeners[0], target), target, record)) event.Invoke(record);
    return;
  }
  // A car wires one next stage, or a few differentials; more than that takes the event's route.
  constexpr size_t kMost = 4;
  engine::Object* targets[kMost] = {};
  Stage stages[kMost] = {};
  // The receivers only store the record, so they change no listener list: all of them can be read first.
  bool direct = n <= kMost && event.listenerCount() == static_cast<int>(n);
  for (size_t i = 0; direct && i < n; ++i) {
    targets[i] = listeners[i].target.get();
    stages[i] = DirectStage(listeners[i], targets[i]);
    direct = stages[i] != Stage::kNone;
  }
  if (!direct) {
    event.Invoke(record);
    return;
  }
  for (size_t i = 0; i < n; ++i) HandOnDirect(stages[i], targets[i], record);
}

}  // namespace veko

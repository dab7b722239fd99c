/*
 * Converts a loadout to and from JSON and copies the current state of a customization manager into
 * it. ToJson writes every field; FromJson reads them back through Reader, which checks types and
 * reports the first failure in a shared error string. Reading fills a temporary loadout that
 * replaces the caller's only when the error is still empty. UpdateLoadout is the other way in: it
 * takes a manager and records its choice in the matching fields.
 */
#include "vehicle/Customization/VEKO_CustomizationLoadout.h"

#include <fmt/format.h>
#include <cmath>

#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_CustomizationManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_DecalManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_NeonManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_PaintManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_SirenManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_SpoilerManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_UpgradeManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_WheelManager.h"

namespace {

using engine::Json;

// Floats are written with the shortest digits that read back as the same float (0.2, not 0.200000003).
Json Number(float f) { return Json(std::stod(fmt::format("{}", f))); }

// Alpha has to be stored as well: kStockPaint is 1, 1, 1, 0 and opaque white is 1, 1, 1, 1, so
// alpha alone tells "no paint" from white.
Json ColorJson(engine::Color c) {
  Json j = Json::object();
  j["r"] = Number(c.r);
  j["g"] = Number(c.g);
  j["b"] = Number(c.b);
  j["a"] = Number(c.a);
  return j;
}

// Reads one key of a stored record; each field kind checks its JSON type and range.
class Reader {
 public:
  // Keeps references to the record and the error string, so both must outlive the reader. A nested
  // reader gets the same error string and a longer prefix.
  Reader(const Json& j, std::string prefix, std::string& error) : j_(j), prefix_(std::move(prefix)), error_(error) {}
  bool ok() const { return error_.empty(); }

  void Int(const char* key, int& v) {
    const Json* x = Find(key);
    if (!x) return;
    // The type test comes first, and a value written as 2.0 counts as a float and is refused.
    if (!x->is_number_integer() || *x < Json(INT32_MIN) || *x > Json(INT32_MAX)) return Fail(key, "a 32-bit integer");
    v = x->get<int>();
  }
  void Float(const char* key, float& v) {
    const Json* x = Find(key);
    if (!x) return;
    if (!x->is_number()) return Fail(key, "a number");
    const double d = x->get<double>();
    // The limit lies just under the largest float, about 3.4028e38, so the narrowing below stays
    // in range.
    if (!std::isfinite(d) || std::fabs(d) > 3.4e38) return Fail(key, "a finite float");
    v = static_cast<float>(d);
  }
  void Bool(const char* key, bool& v) {
    const Json* x = Find(key);
    if (!x) return;
    if (!x->is_boolean()) return Fail(key, "true or false");
    v = x->get<bool>();
  }
  void Colour(const char* key, engine::Color& v) {
    const Json* x = Find(key);
    if (!x) return;
    if (!x->is_object()) return Fail(key, "an object with r, g, b and a");
    // Components are read into a copy, so a bad one leaves v whole. Missing ones keep v's value:
    // {"r": 0.5} over stock paint gives 0.5, 1, 1, 0.
    engine::Color c = v;
    Reader inner(*x, prefix_ + key + ".", error_);
    inner.Float("r", c.r);
    inner.Float("g", c.g);
    inner.Float("b", c.b);
    inner.Float("a", c.a);
    if (inner.ok()) v = c;
  }
  // Null means either a missing key or a failed read; ok() or the error string tells them apart.
  const Json* Object(const char* key) {
    const Json* x = Find(key);
    if (x && !x->is_object()) {
      Fail(key, "an object");
      return nullptr;
    }
    return x;
  }
  const std::string& prefix() const { return prefix_; }

 private:
  const Json* Find(const char* key) {
    // After the first failure every lookup yields null, so callers can list their reads without
    // checking each one.
    if (!ok()) return nullptr;
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }
  void Fail(const char* key, const char* wanted) {
    // An earlier message is kept. A text value for r inside paint gives "paint.r: expected a
    // number".
    if (ok()) error_ = prefix_ + key + ": expected " + wanted;
  }
  const Json& j_;
  std::string prefix_;
  std::string& error_;
};

// The keys are spelled out again in ReadData. A name changed on one side only reads as missing,
// and the field silently keeps its default.
Json DataJson(const VEKO_CustomizationData& d) {
  Json j = Json::object();
  j["initialized"] = d.initialized;
  j["suspensionDistanceFront"] = Number(d.suspensionDistanceFront);
  j["suspensionDistanceRear"] = Number(d.suspensionDistanceRear);
  j["suspensionSpringForceFront"] = Number(d.suspensionSpringForceFront);
  j["suspensionSpringForceRear"] = Number(d.suspensionSpringForceRear);
  j["suspensionDamperFront"] = Number(d.suspensionDamperFront);
  j["suspensionDamperRear"] = Number(d.suspensionDamperRear);
  j["suspensionTargetFront"] = Number(d.suspensionTargetFront);
  j["suspensionTargetRear"] = Number(d.suspensionTargetRear);
  j["cambersFront"] = Number(d.cambersFront);
  j["cambersRear"] = Number(d.cambersRear);
  j["gearShiftingThreshold"] = Number(d.gearShiftingThreshold);
  j["clutchThreshold"] = Number(d.clutchThreshold);
  j["counterSteering"] = d.counterSteering;
  j["steeringLimiter"] = d.steeringLimiter;
  j["ABS"] = d.ABS;
  j["ESP"] = d.ESP;
  j["TCS"] = d.TCS;
  j["SH"] = d.SH;
  j["NOS"] = d.NOS;
  j["revLimiter"] = d.revLimiter;
  j["automaticTransmission"] = d.automaticTransmission;
  j["headlightColor"] = ColorJson(d.headlightColor);
  j["wheelSmokeColor"] = ColorJson(d.wheelSmokeColor);
  return j;
}

void ReadData(Reader& r, VEKO_CustomizationData& d) {
  r.Bool("initialized", d.initialized);
  r.Float("suspensionDistanceFront", d.suspensionDistanceFront);
  r.Float("suspensionDistanceRear", d.suspensionDistanceRear);
  r.Float("suspensionSpringForceFront", d.suspensionSpringForceFront);
  r.Float("suspensionSpringForceRear", d.suspensionSpringForceRear);
  r.Float("suspensionDamperFront", d.suspensionDamperFront);
  r.Float("suspensionDamperRear", d.suspensionDamperRear);
  r.Float("suspensionTargetFront", d.suspensionTargetFront);
  r.Float("suspensionTargetRear", d.suspensionTargetRear);
  r.Float("cambersFront", d.cambersFront);
  r.Float("cambersRear", d.cambersRear);
  r.Float("gearShiftingThreshold", d.gearShiftingThreshold);
  r.Float("clutchThreshold", d.clutchThreshold);
  r.Bool("counterSteering", d.counterSteering);
  r.Bool("steeringLimiter", d.steeringLimiter);
  r.Bool("ABS", d.ABS);
  r.Bool("ESP", d.ESP);
  r.Bool("TCS", d.TCS);
  r.Bool("SH", d.SH);
  r.Bool("NOS", d.NOS);
  r.Bool("revLimiter", d.revLimiter);
  r.Bool("automaticTransmission", d.automaticTransmission);
  r.Colour("headlightColor", d.headlightColor);
  r.Colour("wheelSmokeColor", d.wheelSmokeColor);
}

}  // namespace

Json VEKO_CustomizationLoadout::ToJson() const {
  Json j = Json::object();
  j["paint"] = ColorJson(paint);
  j["spoiler"] = spoiler;
  j["siren"] = siren;
  j["wheel"] = wheel;
  j["engineLevel"] = engineLevel;
  j["handlingLevel"] = handlingLevel;
  j["brakeLevel"] = brakeLevel;
  j["speedLevel"] = speedLevel;
  j["nosLevel"] = nosLevel;
  j["decalIndexFront"] = decalIndexFront;
  j["decalIndexBack"] = decalIndexBack;
  j["decalIndexLeft"] = decalIndexLeft;
  j["decalIndexRight"] = decalIndexRight;
  j["neonIndex"] = neonIndex;
  // The pointer is public and shared, so it may be null; the defaults are written then.
  j["customizationData"] = DataJson(customizationData ? *customizationData : VEKO_CustomizationData{});
  return j;
}

bool VEKO_CustomizationLoadout::FromJson(const Json& j, VEKO_CustomizationLoadout& out, std::string& error) {
  // Reader takes any text in error as a failure, so a leftover message would make every read below
  // do nothing.
  error.clear();
  if (!j.is_object()) {
    error = "expected an object";
    return false;
  }
  VEKO_CustomizationLoadout l;
  Reader r(j, "", error);
  // The older shape kept paint as an index of a swatch list and one decal and neon index. An index names no
  // colour, so such a paint is stock; the decal goes to the front, where that shape showed it.
  const auto oldPaint = j.find("paint");
  // For example, {"paint": 3, "decal": 2, "neon": 1} gives stock paint, front decal 2 and neon 1.
  if (oldPaint != j.end() && oldPaint->is_number_integer()) {
    r.Int("decal", l.decalIndexFront);
    r.Int("neon", l.neonIndex);
  } else {
    r.Colour("paint", l.paint);
  }
  r.Int("spoiler", l.spoiler);
  r.Int("siren", l.siren);
  r.Int("wheel", l.wheel);
  r.Int("engineLevel", l.engineLevel);
  r.Int("handlingLevel", l.handlingLevel);
  r.Int("brakeLevel", l.brakeLevel);
  r.Int("speedLevel", l.speedLevel);
  r.Int("nosLevel", l.nosLevel);
  // Read after the older decal key, so decalIndexFront wins when a record has both.
  r.Int("decalIndexFront", l.decalIndexFront);
  r.Int("decalIndexBack", l.decalIndexBack);
  r.Int("decalIndexLeft", l.decalIndexLeft);
  r.Int("decalIndexRight", l.decalIndexRight);
  r.Int("neonIndex", l.neonIndex);
  // A stored loadout without a tuning record still gets one, so the tuning manager always has a record.
  if (const Json* data = r.Object("customizationData")) {
    Reader inner(*data, "customizationData.", error);
    // Fills the record that the new loadout made for itself, so absent tuning keys keep the
    // defaults and a bad one is named like customizationData.ABS.
    ReadData(inner, *l.customizationData);
  }
  if (!error.empty()) return false;
  // The target also gets a new tuning record; whoever shared its old one no longer shares with
  // this loadout.
  out = std::move(l);
  return true;
}

// Only the fields of the first matching manager type change; a component of another type leaves
// the loadout as it is. Nothing is written to storage here.
void VEKO_CustomizationLoadout::UpdateLoadout(engine::Component* component) {
  if (!component) return;
  if (auto* w = component->CastTo<VEKO_VehicleUpgrade_WheelManager>()) {
    wheel = w->wheelIndex;
  } else if (auto* u = component->CastTo<VEKO_VehicleUpgrade_UpgradeManager>()) {
    engineLevel = u->EngineLevel();
    brakeLevel = u->BrakeLevel();
    handlingLevel = u->HandlingLevel();
    speedLevel = u->SpeedLevel();
  } else if (auto* p = component->CastTo<VEKO_VehicleUpgrade_PaintManager>()) {
    paint = p->color;
  } else if (auto* s = component->CastTo<VEKO_VehicleUpgrade_SpoilerManager>()) {
    spoiler = s->spoilerIndex;
  } else if (auto* si = component->CastTo<VEKO_VehicleUpgrade_SirenManager>()) {
    siren = si->sirenIndex;
  } else if (auto* c = component->CastTo<VEKO_VehicleUpgrade_CustomizationManager>()) {
    // Shares the manager's record instead of copying it, so later edits to that record reach the
    // next ToJson without another call.
    customizationData = c->customizationData;
  } else if (auto* d = component->CastTo<VEKO_VehicleUpgrade_DecalManager>()) {
    decalIndexFront = d->index_decalFront;
    decalIndexBack = d->index_decalBack;
    decalIndexLeft = d->index_decalLeft;
    decalIndexRight = d->index_decalRight;
  } else if (auto* n = component->CastTo<VEKO_VehicleUpgrade_NeonManager>()) {
    neonIndex = n->index;
  }
}

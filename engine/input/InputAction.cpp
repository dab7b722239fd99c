/*
 * Turns the bindings of an action into one value and reports its changes as phases. Enable
 * registers the action with the InputSystem; Evaluate then computes the value, updates the pressed
 * state and raises started, performed and canceled according to the action's type. Bindings are
 * looked up as controls once and cached until the device generation changes or an edit sets the
 * cached generation to 0. Read methods give zero or false while the action is disabled. The rest
 * builds bindings, names them for display and overrides their paths.
 */
#include "engine/input/InputAction.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"
#include "engine/input/RebindingOperation.h"

namespace engine {

namespace {
constexpr float kPressPoint = 0.5f;
constexpr float kReleasePoint = 0.375f;  // below the press point, so a value near 0.5 does not chatter

std::string Lower(std::string_view s) {
  std::string o(s);
  // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
  // bytes, hence the cast.
  for (char& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return o;
}

struct Processor {
  std::string name;
  std::vector<std::pair<std::string, float>> params;
  // The first entry wins when a parameter is given twice. Parameter names are case-sensitive,
  // unlike processor names, which are lowercased.
  float Param(const char* key, float fallback) const {
    for (const auto& [k, v] : params)
      if (k == key) return v;
    return fallback;
  }
};

// "invert, scale(factor=2)" -> processors; ',' or ';' separates them outside parentheses.
std::vector<Processor> ParseProcessors(std::string_view text) {
  std::vector<Processor> out;
  std::string cur;
  int depth = 0;
  std::vector<std::string> parts;
  for (char c : text) {
    if (c == '(') ++depth;
    if (c == ')') --depth;
    // Depth keeps the commas between parameters from splitting: "invert, clamp(min=0,max=1)" gives
    // two parts, not three.
    if ((c == ',' || c == ';') && depth == 0) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last part has no separator after it, so it is added here.
  parts.push_back(cur);
  for (std::string p : parts) {
    p.erase(std::remove_if(p.begin(), p.end(), [](unsigned char c) { return std::isspace(c); }), p.end());
    // Skips the blank parts left by a trailing or doubled separator.
    if (p.empty()) continue;
    Processor pr;
    size_t open = p.find('(');
    pr.name = Lower(p.substr(0, open));
    if (open != std::string::npos) {
      // Drops the opening parenthesis and the last character, which is taken to be the closing
      // one: in "scale(factor=2)", 15 characters with the parenthesis at 5, it takes 8 characters
      // from 6, "factor=2".
      std::string args = p.substr(open + 1, p.size() - open - 2);
      size_t start = 0;
      while (start < args.size()) {
        size_t comma = args.find(',', start);
        std::string kv = args.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t eq = kv.find('=');
        if (eq != std::string::npos) {
          char* end = nullptr;
          float v = std::strtof(kv.c_str() + eq + 1, &end);
          // strtof reads 0 from these words, so they are checked after it and replace its result.
          if (kv.substr(eq + 1) == "true") v = 1;
          if (kv.substr(eq + 1) == "false") v = 0;
          // Infinite and NaN values are left out, so Param falls back to its default instead of
          // spoiling the result.
          if (std::isfinite(v)) pr.params.emplace_back(kv.substr(0, eq), v);
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
    out.push_back(std::move(pr));
  }
  return out;
}

// Runs the processors from left to right, so order matters: 0.8 through "scale(factor=2),clamp"
// gives 1, but through "clamp,scale(factor=2)" gives 1.6. Single numbers travel in x. For clamp, a
// max below min is raised to min, because std::clamp requires ordered bounds.
Vector3 ApplyProcessors(std::string_view text, Vector3 v) {
  if (text.empty()) return v;
  static std::set<std::string> warned;
  for (const Processor& p : ParseProcessors(text)) {
    if (p.name == "invert") v = v * -1.0f;
    else if (p.name == "invertvector2") {
      // Both flags default to 1, so the bare name flips both axes and invertX=0 leaves x alone.
      if (p.Param("invertX", 1) != 0) v.x = -v.x;
      if (p.Param("invertY", 1) != 0) v.y = -v.y;
    } else if (p.name == "scale")
      v = v * p.Param("factor", 1);
    else if (p.name == "scalevector2")
      v = {v.x * p.Param("x", 1), v.y * p.Param("y", 1), v.z};
    else if (p.name == "clamp")
      v.x = std::clamp(v.x, p.Param("min", 0), std::max(p.Param("min", 0), p.Param("max", 1)));
    else if (p.name == "normalizevector2")
      v = Vector3{v.x, v.y, 0}.normalized();
    else if (p.name == "axisdeadzone") {
      // Stretches the range between the limits to 0..1 and keeps the sign: with the defaults,
      // -0.525 becomes -(0.4 / 0.8) = -0.5. Values beyond max give 1 in size, and limits that
      // leave no range act as a plain switch at min.
      float lo = p.Param("min", 0.125f), hi = p.Param("max", 0.925f), a = std::fabs(v.x);
      v.x = a < lo ? 0 : std::copysign(std::min(1.0f, hi > lo ? (a - lo) / (hi - lo) : 1.0f), v.x);
    } else if (p.name == "stickdeadzone") {
      // Works on the length, so the direction stays: (0.3, 0.4) has length 0.5, k is 0.375 / 0.8 =
      // 0.46875 and the result is about (0.28, 0.375).
      float lo = p.Param("min", 0.125f), hi = p.Param("max", 0.925f), m = Vector2{v.x, v.y}.magnitude();
      float k = m < lo ? 0 : std::min(1.0f, hi > lo ? (m - lo) / (hi - lo) : 1.0f);
      // A centred stick has length 0 and must not be divided by it.
      v = m > 0 ? Vector3{v.x / m * k, v.y / m * k, 0} : Vector3{};
    } else if (warned.insert(p.name).second) {
      // The set outlives the call, so an unknown name is logged once rather than at each
      // evaluation.
      Log::Warning("input: unknown processor \"{}\" is ignored", p.name);
    }
  }
  return v;
}

// Built from the position at the time of adding: the third binding of "Fire" gets "Fire#2".
std::string MakeId(const InputAction& a, size_t index) { return a.name() + "#" + std::to_string(index); }
}  // namespace

InputAction::InputAction(std::string name, Type type, std::string expectedControlType)
    : type_(type), expectedControlType_(std::move(expectedControlType)) {
  SetName(std::move(name));
  // The parameter hides the method of the same name and has been moved from, so the stored name is
  // read through this.
  id_ = this->name();
}

// Enable and rebinding hand this object out by reference, so both must be ended before it goes
// away.
InputAction::~InputAction() {
  InputSystem::UnregisterEnabled(*this);
  InputSystem::DisposeRebindsOf(*this);
}

// The reference points into bindings_, so adding another binding may leave it dangling. Setting
// the generation to 0 marks the cached controls as stale, which counts on deviceGeneration() not
// being 0 itself.
InputBinding& InputAction::AddBinding(std::string path, std::string groups) {
  InputBinding b;
  b.path = std::move(path);
  b.groups = std::move(groups);
  b.action = name();
  b.id = MakeId(*this, bindings_.size());
  bindings_.push_back(std::move(b));
  resolvedGeneration_ = 0;
  return bindings_.back();
}

// Adds the head, whose path holds the composite type instead of a control. Its parts must be added
// right after it, since membership follows from position alone. Returns the head's index.
int InputAction::AddCompositeBinding(std::string compositeType, std::string name) {
  InputBinding b;
  b.path = std::move(compositeType);
  b.name = name.empty() ? b.path : std::move(name);
  b.isComposite = true;
  b.action = this->name();
  b.id = MakeId(*this, bindings_.size());
  bindings_.push_back(std::move(b));
  resolvedGeneration_ = 0;
  return static_cast<int>(bindings_.size()) - 1;
}

InputBinding& InputAction::AddCompositePart(std::string partName, std::string path, std::string groups) {
  InputBinding& b = AddBinding(std::move(path), std::move(groups));
  b.name = std::move(partName);
  b.isPartOfComposite = true;
  return b;
}

// Returns the first match, or -1 when no binding has the id.
int InputAction::GetBindingIndex(std::string_view bindingId) const {
  for (size_t i = 0; i < bindings_.size(); ++i)
    if (bindings_[i].id == bindingId) return static_cast<int>(i);
  return -1;
}

void InputAction::Enable() {
  if (enabled_) return;
  enabled_ = true;
  phase_ = Phase::Waiting;
  // Starts from rest, so a control already held when the action is enabled counts as a new press
  // at the next Evaluate.
  value_ = {};
  magnitude_ = 0;
  pressed_ = false;
  InputSystem::RegisterEnabled(*this);
  InputSystem::onActionChange().Raise(*this, InputActionChange::ActionEnabled);
}

void InputAction::Disable() {
  if (!enabled_) return;
  // Raised while the action is still enabled, so canceled handlers can read the last value. There
  // is no control or evaluation time to report here, hence null and 0.
  if (phase_ == Phase::Started || phase_ == Phase::Performed) Raise(Phase::Canceled, nullptr, 0);
  enabled_ = false;
  phase_ = Phase::Disabled;
  value_ = {};
  magnitude_ = 0;
  pressed_ = false;
  InputSystem::UnregisterEnabled(*this);
  InputSystem::onActionChange().Raise(*this, InputActionChange::ActionDisabled);
}

// Refills the cache that ComputeValue reads, one entry per binding in the same order. It is const
// because it changes nothing but the cache.
void InputAction::Resolve() const {
  if (resolvedGeneration_ == InputSystem::deviceGeneration()) return;
  resolved_.clear();
  int head = -1;
  for (size_t i = 0; i < bindings_.size(); ++i) {
    const InputBinding& b = bindings_[i];
    // The head stays current until the next head or a plain binding. For head, part, part, plain,
    // the partOf values are -1, 0, 0, -1.
    if (b.isComposite) head = static_cast<int>(i);
    else if (!b.isPartOfComposite)
      head = -1;
    // A composite's path names its type, so there is no control to look up. Other bindings may get
    // null, which the readers check.
    const InputControl* c = b.isComposite ? nullptr : InputSystem::FindControl(b.effectivePath());
    resolved_.push_back({static_cast<int>(i), c, b.isPartOfComposite ? head : -1});
  }
  resolvedGeneration_ = InputSystem::deviceGeneration();
}

// The binding with the greatest magnitude gives the value, and driver receives its control, or
// null when there is none. With 0.3 from one binding and 0.8 from another, the result is 0.8.
Vector3 InputAction::ComputeValue(const InputControl** driver) const {
  Resolve();
  Vector3 best;
  // Below any magnitude, so the first readable binding is taken even at 0.
  float bestMag = -1;
  *driver = nullptr;
  auto readPart = [&](const Resolved& r) {
    // A missing control or disabled device counts as a part at rest, so the other parts still
    // work.
    if (!r.control || !r.control->device || !r.control->device->enabled()) return 0.0f;
    return ApplyProcessors(bindings_[static_cast<size_t>(r.bindingIndex)].effectiveProcessors(),
                           Vector3{r.control->ReadFloat(), 0, 0})
        .x;
  };
  // Set by any vector binding read here, not just the winning one; ReadValue<float> chooses
  // between magnitude and x by it.
  bool anyVector = false;
  for (size_t i = 0; i < resolved_.size(); ++i) {
    const Resolved& r = resolved_[i];
    const InputBinding& b = bindings_[static_cast<size_t>(r.bindingIndex)];
    Vector3 v;
    const InputControl* c = nullptr;
    if (b.isComposite) {
      std::string kind = Lower(b.path);
      float parts[6] = {0, 0, 0, 0, 0, 0};  // negative, positive, up, down, left, right
      for (size_t k = i + 1; k < resolved_.size() && resolved_[k].partOf == r.bindingIndex; ++k) {
        std::string part = Lower(bindings_[static_cast<size_t>(resolved_[k].bindingIndex)].name);
        float pv = readPart(resolved_[k]);
        int slot = part == "negative"   ? 0
                   : part == "positive" ? 1
                   : part == "up"       ? 2
                   : part == "down"     ? 3
                   : part == "left"     ? 4
                   : part == "right"    ? 5
                                        : -1;
        // Parts of the same name do not add up: with W and the up arrow both bound to "up" and
        // held, up stays 1.
        if (slot >= 0) parts[slot] = std::max(parts[slot], pv);
        // The driver of a composite is its first part above 0 in binding order, not the strongest.
        if (pv > 0 && !c) c = resolved_[k].control;
      }
      if (kind == "1daxis" || kind == "axis") {
        v = {parts[1] - parts[0], 0, 0};
      } else if (kind == "2dvector" || kind == "dpad") {
        v = {parts[5] - parts[4], parts[2] - parts[3], 0};
        // Up and right together give (1, 1), which is cut to about (0.71, 0.71), so diagonals are
        // no stronger than straight directions. Shorter vectors keep their length.
        if (v.sqrMagnitude() > 1) v = v.normalized();
        anyVector = true;
      }
      v = ApplyProcessors(b.effectiveProcessors(), v);
    } else if (r.partOf < 0) {
      if (!r.control || !r.control->device || !r.control->device->enabled()) continue;
      c = r.control;
      if (c->type == InputControl::Type::Vector2 || c->type == InputControl::Type::Vector3) anyVector = true;
      v = ApplyProcessors(b.effectiveProcessors(), c->ReadVector3());
    } else {
      // Parts were already read with their head and must not compete on their own.
      continue;
    }
    float mag = v.magnitude();
    // Strictly greater, so on a tie the earlier binding stays the driver.
    if (mag > bestMag) {
      bestMag = mag;
      best = v;
      *driver = c;
    }
  }
  valueIsVector_ = anyVector;
  // The action's own processors run after the choice, so they shape the result without affecting
  // which binding wins.
  return ApplyProcessors(processors_, best);
}

// The phase is set before the handlers run, so they see it, and a change they make to it is not
// overwritten here.
void InputAction::Raise(Phase p, const InputControl* c, double time) {
  phase_ = p;
  CallbackContext ctx{this, p, c, time};
  if (p == Phase::Started) started.Raise(ctx);
  else if (p == Phase::Performed)
    performed.Raise(ctx);
  else if (p == Phase::Canceled)
    canceled.Raise(ctx);
}

void InputAction::Evaluate(double time) {
  if (!enabled_) return;
  const InputControl* driver = nullptr;
  Vector3 v = ComputeValue(&driver);
  float mag = v.magnitude();
  int64_t frame = InputSystem::updateCount();
  // The old value must be saved before the overwrite, as Value and PassThrough raise performed on
  // a difference.
  Vector3 old = value_;
  value_ = v;
  magnitude_ = mag;
  bool wasPressed = pressed_;
  // Two thresholds: 0.5 presses, a drop to 0.4 keeps it pressed and 0.37 releases it.
  if (!pressed_ && mag >= kPressPoint) pressed_ = true;
  else if (pressed_ && mag < kReleasePoint)
    pressed_ = false;
  if (pressed_ && !wasPressed) pressedFrame_ = frame;
  if (!pressed_ && wasPressed) releasedFrame_ = frame;

  switch (type_) {
    case Type::Button:
      // A press raises started and performed in the same frame. The phase then stays Performed
      // until the release, which lets Disable know that a cancel is due.
      if (pressed_ && !wasPressed) {
        Raise(Phase::Started, driver, time);
        performedFrame_ = frame;
        Raise(Phase::Performed, driver, time);
      } else if (!pressed_ && wasPressed) {
        Raise(Phase::Canceled, driver, time);
        // A canceled handler may have disabled the action; writing Waiting then would overwrite
        // its Disabled phase.
        if (enabled_) phase_ = Phase::Waiting;
      }
      break;
    case Type::Value:
      // Readings of 0, 0.3, 0.3, 0.6, 0 raise nothing, then started and performed, nothing,
      // performed, and canceled. The press thresholds play no part here.
      if (mag > 0) {
        if (phase_ == Phase::Waiting) {
          Raise(Phase::Started, driver, time);
          performedFrame_ = frame;
          Raise(Phase::Performed, driver, time);
        } else if (!(old == v)) {
          performedFrame_ = frame;
          Raise(Phase::Performed, driver, time);
        }
      } else if (phase_ == Phase::Started || phase_ == Phase::Performed) {
        Raise(Phase::Canceled, driver, time);
        if (enabled_) phase_ = Phase::Waiting;
      }
      break;
    case Type::PassThrough:
      // Each change is reported, a return to zero included, without started or canceled.
      if (!(old == v)) {
        performedFrame_ = frame;
        Raise(Phase::Performed, driver, time);
      }
      break;
  }
}

template <>
float InputAction::ReadValue<float>() const {
  if (!enabled_) return 0;
  // A vector has no single signed number, so (0.6, 0.8) reads as its length 1; a one-dimensional
  // value keeps its sign, as with -1 on a 1D axis.
  return valueIsVector_ ? magnitude_ : value_.x;
}
template <>
Vector2 InputAction::ReadValue<Vector2>() const {
  return enabled_ ? Vector2{value_.x, value_.y} : Vector2{};
}
template <>
Vector3 InputAction::ReadValue<Vector3>() const {
  return enabled_ ? value_ : Vector3{};
}
template <>
bool InputAction::ReadValue<bool>() const {
  return enabled_ && pressed_;
}

float InputAction::magnitude() const { return enabled_ ? magnitude_ : 0; }
bool InputAction::IsPressed() const { return enabled_ && pressed_; }
// Compares the update number stored by Evaluate with the current one, so the answer turns false by
// itself when the count moves on and no flag needs clearing.
bool InputAction::WasPressedThisFrame() const { return enabled_ && pressedFrame_ == InputSystem::updateCount(); }
bool InputAction::WasReleasedThisFrame() const { return enabled_ && releasedFrame_ == InputSystem::updateCount(); }
bool InputAction::WasPerformedThisFrame() const { return enabled_ && performedFrame_ == InputSystem::updateCount(); }

// The argument what goes into the log line to tell which operation was refused.
bool InputAction::ValidIndex(int i, const char* what) const {
  if (i >= 0 && i < static_cast<int>(bindings_.size())) return true;
  Log::Error("{}: {} of binding {} refused; the action has {} bindings", name(), what, i, bindings_.size());
  return false;
}

// Calls itself for the parts of a composite. Both output strings are cleared first and stay empty
// for composites and for paths not in the "<Layout>/control" form. An index out of range gives an
// empty string without a log line.
std::string InputAction::GetBindingDisplayString(int i, DisplayStringOptions options, std::string* deviceLayoutName,
                                                 std::string* controlPath) const {
  if (deviceLayoutName) deviceLayoutName->clear();
  if (controlPath) controlPath->clear();
  if (i < 0 || i >= static_cast<int>(bindings_.size())) return "";
  const InputBinding& b = bindings_[static_cast<size_t>(i)];
  bool ignoreOverrides =
      (static_cast<int>(options) & static_cast<int>(DisplayStringOptions::IgnoreBindingOverrides)) != 0;
  if (b.isComposite) {
    std::vector<std::pair<std::string, std::string>> parts;
    for (size_t k = static_cast<size_t>(i) + 1; k < bindings_.size() && bindings_[k].isPartOfComposite; ++k)
      parts.emplace_back(Lower(bindings_[k].name), GetBindingDisplayString(static_cast<int>(k), options));
    auto part = [&](const char* n) {
      for (const auto& [k, v] : parts)
        if (k == n) return v;
      return std::string();
    };
    std::string kind = Lower(b.path), out;
    // A full set is put in a fixed order whatever the binding order, as in W/A/S/D. With another
    // number of parts they are joined as they were added.
    if ((kind == "2dvector" || kind == "dpad") && parts.size() == 4)
      return part("up") + "/" + part("left") + "/" + part("down") + "/" + part("right");
    if ((kind == "1daxis" || kind == "axis") && parts.size() == 2) return part("negative") + "/" + part("positive");
    for (const auto& [k, v] : parts) out += (out.empty() ? "" : "/") + v;
    return out;
  }
  const std::string& path = ignoreOverrides ? b.path : b.effectivePath();
  size_t close = path.find('>');
  // Guards the cuts below: in "<Keyboard>/space" the bracket closes at 9, so the layout is
  // characters 1 to 8 and the control starts at 11. Other text is shown unchanged.
  if (path.size() < 4 || path[0] != '<' || close == std::string::npos || close + 2 > path.size()) return path;
  std::string layout = path.substr(1, close - 1), control = path.substr(close + 2);
  if (deviceLayoutName) *deviceLayoutName = layout;
  if (controlPath) *controlPath = control;
  // Falls back to the control's path when the layout or the control is unknown.
  std::string display = control;
  if (const InputDevice* t = LayoutTemplate(layout))
    if (const InputControl* c = t->FindControl(control)) display = c->displayName;
  if ((static_cast<int>(options) & static_cast<int>(DisplayStringOptions::DontOmitDevice)) != 0)
    display += " [" + layout + "]";
  return display;
}

std::string InputAction::GetBindingDisplayString() const {
  std::string out;
  for (size_t i = 0; i < bindings_.size(); ++i) {
    // Composite heads already include the text of their parts.
    if (bindings_[i].isPartOfComposite) continue;
    std::string s = GetBindingDisplayString(static_cast<int>(i));
    if (s.empty()) continue;
    out += (out.empty() ? "" : " | ") + s;
  }
  return out;
}

// Checks and stores the path but raises no change event; that is left to the caller, as in
// ApplyBindingOverride. On refusal the binding is untouched.
bool InputAction::ApplyOverrideQuiet(int i, std::string_view path) {
  if (!ValidIndex(i, "the override")) return false;
  InputBinding& b = bindings_[static_cast<size_t>(i)];
  if (b.isComposite) {
    Log::Error("{}: binding {} is a composite; override its parts instead", name(), i);
    return false;
  }
  if (!InputSystem::IsValidControlPath(path)) {
    Log::Error("{}: refused the binding override \"{}\": no such control; the binding keeps \"{}\"", name(), path,
               b.effectivePath());
    return false;
  }
  b.overridePath = std::string(path);
  resolvedGeneration_ = 0;
  return true;
}

bool InputAction::ApplyBindingOverride(int i, std::string_view path) {
  if (!ApplyOverrideQuiet(i, path)) return false;
  NotifyBindingsChanged();
  return true;
}

void InputAction::RemoveBindingOverride(int i) {
  if (!ValidIndex(i, "removing the override")) return;
  InputBinding& b = bindings_[static_cast<size_t>(i)];
  // Without an override there is nothing to undo, so listeners are not told of a change.
  if (!b.hasOverrides()) return;
  b.overridePath.clear();
  b.overrideInteractions.clear();
  b.overrideProcessors.clear();
  NotifyBindingsChanged();
}

void InputAction::RemoveAllBindingOverrides() {
  bool any = false;
  for (auto& b : bindings_) {
    // Must be read before the clearing below. Collecting it gives one event for the whole action
    // instead of one per binding.
    any = any || b.hasOverrides();
    b.overridePath.clear();
    b.overrideInteractions.clear();
    b.overrideProcessors.clear();
  }
  if (any) NotifyBindingsChanged();
}

void InputAction::NotifyBindingsChanged() {
  // Marked stale before the event, so a listener that makes the action resolve gets the new
  // controls.
  resolvedGeneration_ = 0;
  InputSystem::onActionChange().Raise(*this, InputActionChange::BoundControlsChanged);
}

// A negative index asks for a default; when the action has composite heads alone or no bindings,
// it stays negative and is passed on. The operation gets this action by reference, which is why
// the destructor disposes of its rebinds.
std::shared_ptr<RebindingOperation> InputAction::PerformInteractiveRebinding(int bindingIndex) {
  if (bindingIndex < 0) {
    // Without an index: the first binding that is not a composite head.
    for (size_t i = 0; i < bindings_.size(); ++i)
      if (!bindings_[i].isComposite) {
        bindingIndex = static_cast<int>(i);
        break;
      }
  }
  return std::make_shared<RebindingOperation>(*this, bindingIndex);
}

}  // namespace engine

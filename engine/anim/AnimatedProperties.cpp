/*
 * Turns a binding such as Transform.localPosition.x and a float into a change on a live object.
 * Apply tries the transform first, then a registered setter, then the enabled flag, and last a
 * designer field reached through the component's own VisitFields. Setters and the field kinds
 * found so far sit in one process-wide table under a mutex, which is released before component
 * code runs.
 */
#include "engine/anim/AnimatedProperties.h"

#include <cmath>
#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

enum class FieldKind { None, Float, Int, Bool };

struct Table {
  std::mutex mutex;
  std::map<std::string, AnimatedProperties::Setter, std::less<>> setters;
  std::map<std::string, FieldKind, std::less<>> fieldKinds;  // designer fields found by name, per type
};

// Built on first use, so setters may be registered from static initialisers in other source files,
// whatever their order.
Table& Registry() {
  static Table t;
  return t;
}

bool SetAxis(Vector3& v, std::string_view axis, float value) {
  if (axis == "x") v.x = value;
  else if (axis == "y")
    v.y = value;
  else if (axis == "z")
    v.z = value;
  else
    return false;
  return true;
}

// Reads the whole vector, changes one axis and writes it back. The name localPosition.x splits at
// its first dot into localPosition and x; an unknown name or axis changes nothing and gives false.
bool ApplyTransform(Transform& t, std::string_view prop, float value) {
  size_t dot = prop.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view what = prop.substr(0, dot), axis = prop.substr(dot + 1);
  if (what == "localPosition") {
    Vector3 p = t.localPosition();
    if (!SetAxis(p, axis, value)) return false;
    t.SetLocalPosition(p);
  } else if (what == "localEulerAngles") {
    Vector3 e = t.localEulerAngles();
    if (!SetAxis(e, axis, value)) return false;
    t.SetLocalEulerAngles(e);
  } else if (what == "localScale") {
    Vector3 s = t.localScale();
    if (!SetAxis(s, axis, value)) return false;
    t.SetLocalScale(s);
  } else {
    return false;
  }
  return true;
}

// Whether the type has a designer field of that name holding a number or a flag; asked once per type.
FieldKind KindOf(Component& c, const std::string& key, std::string_view prop) {
  {
    std::lock_guard lock(Registry().mutex);
    auto it = Registry().fieldKinds.find(key);
    if (it != Registry().fieldKinds.end()) return it->second;
  }
  Json out = Json::object();
  SerialContext ctx;
  // Writing the fields out to JSON shows which names exist and what type each has, without a
  // separate list.
  FieldVisitor w(FieldVisitor::Mode::Write, out, ctx);
  c.VisitFields(w);
  FieldKind kind = FieldKind::None;
  auto f = out.find(std::string(prop));
  if (f != out.end()) {
    if (f->is_boolean()) kind = FieldKind::Bool;
    else if (f->is_number_integer() || f->is_number_unsigned())
      kind = FieldKind::Int;
    else if (f->is_number())
      kind = FieldKind::Float;
  }
  std::lock_guard lock(Registry().mutex);
  // None is stored too, so an unknown name costs one full write per type and not one per sample.
  Registry().fieldKinds[key] = kind;
  return kind;
}

bool ApplyField(Component& c, const std::string& key, std::string_view prop, float value) {
  FieldKind kind = KindOf(c, key, prop);
  if (kind == FieldKind::None) return false;
  Json j = Json::object();
  // Curve values are floats, so flags switch on above 0.5 and ints round to the nearest: 2.4 gives
  // 2, 2.5 gives 3.
  if (kind == FieldKind::Bool) j[std::string(prop)] = value > 0.5f;
  else if (kind == FieldKind::Int)
    j[std::string(prop)] = static_cast<long long>(std::lround(value));
  else
    j[std::string(prop)] = value;
  SerialContext ctx;
  FieldVisitor r(FieldVisitor::Mode::Read, j, ctx);
  c.VisitFields(r);
  return true;
}

}  // namespace

void AnimatedProperties::Register(std::string binding, Setter setter) {
  std::lock_guard lock(Registry().mutex);
  Registry().setters[std::move(binding)] = std::move(setter);
}

bool AnimatedProperties::IsRegistered(std::string_view binding) {
  std::lock_guard lock(Registry().mutex);
  return Registry().setters.find(binding) != Registry().setters.end();
}

// Components are taken in order, so a derived type placed earlier wins over an exact match later.
Component* AnimatedProperties::FindComponent(SceneObject& obj, std::string_view typeName) {
  for (const auto& c : obj.components()) {
    if (!c || c->isDestroyed()) continue;
    if (c->TypeName() == typeName) return c.get();
    const TypeInfo* info = TypeRegistry::Get().Find(std::type_index(typeid(*c)));
    if (info && TypeRegistry::Get().IsA(*info, typeName)) return c.get();
  }
  return nullptr;
}

bool AnimatedProperties::Apply(SceneObject& obj, std::string_view binding, float value) {
  if (!std::isfinite(value)) return false;
  size_t dot = binding.find('.');
  // Needs text on both sides of the first dot: Transform.localPosition.x gives Transform and
  // localPosition.x, while a leading dot or nothing after the dot is refused.
  if (dot == std::string_view::npos || dot == 0 || dot + 1 >= binding.size()) return false;
  std::string_view type = binding.substr(0, dot), prop = binding.substr(dot + 1);
  if (type == "Transform") return ApplyTransform(obj.transform(), prop, value);

  Component* c = FindComponent(obj, type);
  if (!c) return false;
  Setter setter;
  {
    // The setter is copied and the lock dropped before the call; std::mutex is not recursive, so a
    // setter that registered another would otherwise deadlock.
    std::lock_guard lock(Registry().mutex);
    auto it = Registry().setters.find(binding);
    if (it != Registry().setters.end()) setter = it->second;
  }
  if (setter) {
    setter(*c, value);
    return true;
  }
  if (prop == "enabled") {
    c->SetEnabled(value > 0.5f);
    return true;
  }
  // The key uses the component's real type, not the name in the binding, so a derived type with
  // more fields gets its own entry.
  return ApplyField(*c, std::string(c->TypeName()) + "." + std::string(prop), prop, value);
}

}  // namespace engine

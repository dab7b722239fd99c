#pragma once
// Designer fields declared once per type, read from and written to JSON, with errors that name the place.
#include <any>
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ForEach.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class SceneObject;

// Where a read or write happens, for log lines, and how references are resolved or written.
class SerialContext {
 public:
  std::string file;
  std::vector<std::string> path;  // object path, then field names

  // Logs an error naming the file, the object path and the field.
  void Error(std::string_view message) const;
  std::string Where() const;

  // Reading: turns a reference text into an object; set by the loader.
  std::function<Object*(std::string_view text, std::type_index wanted)> resolveRef;
  // Work that waits until every object of the file exists (references).
  std::vector<std::function<void()>> deferred;
  void Defer(std::function<void()> fn) { deferred.push_back(std::move(fn)); }
  // Forgets work deferred by a read whose result was thrown away.
  void DropDeferredSince(size_t count) {
    if (deferred.size() > count) deferred.resize(count);
  }
  void RunDeferred();

  // Writing: turns an object into reference text.
  std::function<std::string(const Object*)> writeRef;
  // Writing: vectors, rotations and colours as objects ({"x":..} / {"r":..}) instead of lists, the form
  // stored records keep. Reading takes either form.
  bool vectorsAsObjects = false;
};

template <class T, class Enable = void>
struct FieldIO;  // Read(const Json&, T&, SerialContext&) -> bool, Write(const T&, SerialContext&) -> Json

class FieldVisitor {
 public:
  enum class Mode { Read, Write };
  FieldVisitor(Mode mode, Json& json, SerialContext& ctx) : mode_(mode), json_(json), ctx_(ctx) {}
  Mode mode() const { return mode_; }
  bool reading() const { return mode_ == Mode::Read; }
  SerialContext& context() { return ctx_; }
  Json& json() { return json_; }

  // In a flat component record "type" and "enabled" belong to the record, not to a field of that name.
  void SkipRecordKeys(bool skip) { skipRecordKeys_ = skip; }

  template <class T>
  void operator()(const char* name, T& value) {
    if (mode_ == Mode::Read) {
      if (!json_.is_object()) return;
      if (skipRecordKeys_ && (std::string_view(name) == "type" || std::string_view(name) == "enabled")) return;
      auto it = json_.find(name);
      if (it == json_.end()) return;
      ctx_.path.emplace_back(name);
      FieldIO<T>::Read(*it, value, ctx_);
      ctx_.path.pop_back();
    } else {
      json_[name] = FieldIO<T>::Write(value, ctx_);
    }
  }

 private:
  Mode mode_;
  Json& json_;
  SerialContext& ctx_;
  bool skipRecordKeys_ = false;
};

template <class T>
concept HasVisitFields = requires(T& t, FieldVisitor& v) {
  t.VisitFields(v);
};

// Enumerations may name their values in data; specialise with CD_ENUM_NAMES.
template <class E>
struct EnumNames {
  static constexpr bool defined = false;
};

// One rule for every number read from data, whatever field form holds it: it must be finite and fit the
// type it lands in (no float overflowing to infinity, no 300 wrapping to 44 in a uint8); otherwise the
// field keeps its default and the log names the place.
namespace detail {
bool ReadFloat(const Json& j, float& out, SerialContext& ctx);
bool ReadDouble(const Json& j, double& out, SerialContext& ctx);
// A whole number within [lo, hi].
bool ReadWhole(const Json& j, long long lo, unsigned long long hi, long long& signedOut,
               unsigned long long& unsignedOut, bool& isNegative, SerialContext& ctx);
bool ReadFloats(const Json& j, float* out, int n, SerialContext& ctx, const char* what);
// A short text of a value for log lines: small values in full, large ones by type and size.
std::string Brief(const Json& j);

template <class T>
bool ReadInteger(const Json& j, T& out, SerialContext& ctx) {
  using L = std::numeric_limits<T>;
  long long s = 0;
  unsigned long long u = 0;
  bool negative = false;
  if (!ReadWhole(j, static_cast<long long>(L::min()), static_cast<unsigned long long>(L::max()), s, u, negative, ctx))
    return false;
  out = negative ? static_cast<T>(s) : static_cast<T>(u);
  return true;
}
}  // namespace detail

template <class T>
struct FieldIO<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const Json& j, T& v, SerialContext& ctx) {
    if constexpr (std::is_same_v<T, float>) {
      return detail::ReadFloat(j, v, ctx);
    } else if constexpr (std::is_floating_point_v<T>) {
      double d = 0;
      if (!detail::ReadDouble(j, d, ctx)) return false;
      v = static_cast<T>(d);
      return true;
    } else {
      return detail::ReadInteger(j, v, ctx);
    }
  }
  static Json Write(const T& v, SerialContext&) { return v; }
};
template <>
struct FieldIO<bool> {
  static bool Read(const Json& j, bool& v, SerialContext& ctx) {
    if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_unsigned())
      v = j.get<uint64_t>() != 0;
    else if (j.is_number_integer())
      v = j.get<int64_t>() != 0;
    else {
      ctx.Error(std::string("expected true or false, found ") + j.type_name());
      return false;
    }
    return true;
  }
  static Json Write(const bool& v, SerialContext&) { return v; }
};
template <>
struct FieldIO<std::string> {
  static bool Read(const Json& j, std::string& v, SerialContext& ctx) {
    if (!j.is_string()) {
      ctx.Error(std::string("expected text, found ") + j.type_name());
      return false;
    }
    v = j.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v, SerialContext&) { return v; }
};
template <class E>
struct FieldIO<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool Read(const Json& j, E& v, SerialContext& ctx) {
    if (j.is_number()) {
      // A number names a value by position; one past the named values would index past them later.
      using U = std::underlying_type_t<E>;
      U raw{};
      if (!detail::ReadInteger(j, raw, ctx)) return false;
      if constexpr (EnumNames<E>::defined) {
        const auto count = EnumNames<E>::names().size();
        if (static_cast<long long>(raw) < 0 || static_cast<unsigned long long>(raw) >= count) {
          ctx.Error("value " + j.dump() + " is outside 0.." + std::to_string(count - 1));
          return false;
        }
      }
      v = static_cast<E>(raw);
      return true;
    }
    if constexpr (EnumNames<E>::defined) {
      if (j.is_string()) {
        const auto& names = EnumNames<E>::names();
        for (size_t i = 0; i < names.size(); ++i)
          if (j.get<std::string>() == names[i]) {
            v = static_cast<E>(i);
            return true;
          }
        ctx.Error("unknown value \"" + j.get<std::string>() + "\"");
        return false;
      }
    }
    ctx.Error(std::string("expected an enumeration value, found ") + j.type_name());
    return false;
  }
  static Json Write(const E& v, SerialContext&) {
    if constexpr (EnumNames<E>::defined) {
      const auto& names = EnumNames<E>::names();
      auto i = static_cast<size_t>(v);
      if (i < names.size()) return names[i];
    }
    return static_cast<int>(v);
  }
};
template <>
struct FieldIO<Vector2> {
  static bool Read(const Json& j, Vector2& v, SerialContext& c) { return detail::ReadFloats(j, &v.x, 2, c, "[x, y]"); }
  static Json Write(const Vector2& v, SerialContext& c) {
    if (c.vectorsAsObjects) return Json{{"x", v.x}, {"y", v.y}};
    return Json::array({v.x, v.y});
  }
};
template <>
struct FieldIO<Vector3> {
  static bool Read(const Json& j, Vector3& v, SerialContext& c) {
    return detail::ReadFloats(j, &v.x, 3, c, "[x, y, z]");
  }
  static Json Write(const Vector3& v, SerialContext& c) {
    if (c.vectorsAsObjects) return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}};
    return Json::array({v.x, v.y, v.z});
  }
};
template <>
struct FieldIO<Vector4> {
  static bool Read(const Json& j, Vector4& v, SerialContext& c) {
    return detail::ReadFloats(j, &v.x, 4, c, "[x, y, z, w]");
  }
  static Json Write(const Vector4& v, SerialContext& c) {
    if (c.vectorsAsObjects) return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}};
    return Json::array({v.x, v.y, v.z, v.w});
  }
};
// Rotations: [x, y, z] Euler degrees, or [x, y, z, w] quaternion.
template <>
struct FieldIO<Quaternion> {
  static bool Read(const Json& j, Quaternion& q, SerialContext& c);
  static Json Write(const Quaternion& q, SerialContext& c) {
    if (c.vectorsAsObjects) return Json{{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}};
    return Json::array({q.x, q.y, q.z, q.w});
  }
};
// Colours: [r, g, b], [r, g, b, a] or "#RRGGBB(AA)".
template <>
struct FieldIO<Color> {
  static bool Read(const Json& j, Color& v, SerialContext& c);
  static Json Write(const Color& v, SerialContext& c) {
    if (c.vectorsAsObjects) return Json{{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}};
    return Json::array({v.r, v.g, v.b, v.a});
  }
};
template <>
struct FieldIO<Bounds> {
  static bool Read(const Json& j, Bounds& v, SerialContext& c);
  static Json Write(const Bounds& v, SerialContext& c);
};
template <>
struct FieldIO<Rect> {
  static bool Read(const Json& j, Rect& v, SerialContext& c) {
    return detail::ReadFloats(j, &v.x, 4, c, "[x, y, width, height]");
  }
  static Json Write(const Rect& v, SerialContext&) { return Json::array({v.x, v.y, v.width, v.height}); }
};
// Curves: [[time, value], ...] or [[time, value, inTangent, outTangent], ...].
template <>
struct FieldIO<AnimationCurve> {
  static bool Read(const Json& j, AnimationCurve& v, SerialContext& c);
  static Json Write(const AnimationCurve& v, SerialContext& c);
};
template <class T>
struct FieldIO<std::vector<T>> {
  static bool Read(const Json& j, std::vector<T>& v, SerialContext& c) {
    if (!j.is_array()) {
      c.Error(std::string("expected a list, found ") + j.type_name());
      return false;
    }
    // Read aside and kept only whole; moving the buffer keeps the element addresses that deferred
    // reference reads hold.
    std::vector<T> read(j.size());
    const size_t deferredBefore = c.deferred.size();
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      c.path.push_back("[" + std::to_string(i) + "]");
      ok = FieldIO<T>::Read(j[i], read[i], c) && ok;
      c.path.pop_back();
    }
    if (!ok) {
      c.DropDeferredSince(deferredBefore);  // they point into `read`
      return false;
    }
    v = std::move(read);
    return true;
  }
  static Json Write(const std::vector<T>& v, SerialContext& c) {
    Json a = Json::array();
    for (const T& e : v) a.push_back(FieldIO<T>::Write(e, c));
    return a;
  }
};
template <class T, size_t N>
struct FieldIO<std::array<T, N>> {
  static bool Read(const Json& j, std::array<T, N>& v, SerialContext& c) {
    if (!j.is_array()) {
      c.Error(std::string("expected a list, found ") + j.type_name());
      return false;
    }
    if (j.size() != N) {
      c.Error("expected a list of " + std::to_string(N) + ", found " + std::to_string(j.size()) + " entries");
      return false;
    }
    const std::array<T, N> before = v;
    const size_t deferredBefore = c.deferred.size();
    bool ok = true;
    for (size_t i = 0; i < N; ++i) {
      c.path.push_back("[" + std::to_string(i) + "]");
      ok = FieldIO<T>::Read(j[i], v[i], c) && ok;
      c.path.pop_back();
    }
    if (!ok) {
      c.DropDeferredSince(deferredBefore);
      v = before;
    }
    return ok;
  }
  static Json Write(const std::array<T, N>& v, SerialContext& c) {
    Json a = Json::array();
    for (const T& e : v) a.push_back(FieldIO<T>::Write(e, c));
    return a;
  }
};
template <class T>
struct FieldIO<std::map<std::string, T>> {
  static bool Read(const Json& j, std::map<std::string, T>& v, SerialContext& c) {
    if (!j.is_object()) {
      c.Error(std::string("expected an object, found ") + j.type_name());
      return false;
    }
    // Map nodes keep their addresses when the map is moved, as deferred reference reads need.
    std::map<std::string, T> read;
    const size_t deferredBefore = c.deferred.size();
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      c.path.push_back(it.key());
      ok = FieldIO<T>::Read(it.value(), read[it.key()], c) && ok;
      c.path.pop_back();
    }
    if (!ok) {
      c.DropDeferredSince(deferredBefore);  // they point into `read`
      return false;
    }
    v = std::move(read);
    return true;
  }
  static Json Write(const std::map<std::string, T>& v, SerialContext& c) {
    Json o = Json::object();
    for (const auto& [k, e] : v) o[k] = FieldIO<T>::Write(e, c);
    return o;
  }
};
// Plain records with their own field list nest as JSON objects.
template <class T>
struct FieldIO<T, std::enable_if_t<HasVisitFields<T> && !std::is_base_of_v<Object, T>>> {
  static bool Read(const Json& j, T& v, SerialContext& c) {
    if (!j.is_object()) {
      c.Error(std::string("expected an object, found ") + j.type_name());
      return false;
    }
    Json& mutableJ = const_cast<Json&>(j);
    FieldVisitor fv(FieldVisitor::Mode::Read, mutableJ, c);
    v.VisitFields(fv);
    return true;
  }
  static Json Write(const T& v, SerialContext& c) {
    Json o = Json::object();
    FieldVisitor fv(FieldVisitor::Mode::Write, o, c);
    const_cast<T&>(v).VisitFields(fv);
    return o;
  }
};
// References to objects and components: "path/of/names" or "path:TypeName" from the file's root.
template <class T>
struct FieldIO<Ref<T>> {
  static bool Read(const Json& j, Ref<T>& v, SerialContext& c) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
      v.Reset();
      return true;
    }
    if (!j.is_string()) {
      c.Error(std::string("expected a reference path, found ") + j.type_name());
      return false;
    }
    std::string text = j.get<std::string>();
    SerialContext* ctx = &c;
    std::vector<std::string> where = c.path;
    c.Defer([ctx, &v, text, where]() {
      Object* o = ctx->resolveRef ? ctx->resolveRef(text, typeid(T)) : nullptr;
      T* t = dynamic_cast<T*>(o);
      if (!t) {
        auto saved = ctx->path;
        ctx->path = where;
        ctx->Error("reference \"" + text + "\" resolves to nothing");
        ctx->path = saved;
      }
      v.Reset(t);
    });
    return true;
  }
  static Json Write(const Ref<T>& v, SerialContext& c) {
    if (!v || !c.writeRef) return nullptr;
    return c.writeRef(v.get());
  }
};
template <class T>
struct FieldIO<std::optional<T>> {
  static bool Read(const Json& j, std::optional<T>& v, SerialContext& c) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    // Read in place: deferred reference reads keep the address they were given.
    std::optional<T> before = std::move(v);
    const size_t deferredBefore = c.deferred.size();
    if (!FieldIO<T>::Read(j, v.emplace(), c)) {
      c.DropDeferredSince(deferredBefore);
      v = std::move(before);
      return false;
    }
    return true;
  }
  static Json Write(const std::optional<T>& v, SerialContext& c) { return v ? FieldIO<T>::Write(*v, c) : Json(); }
};
// Layer masks: a number, or a list of layer names.
template <>
struct FieldIO<LayerMask> {
  static bool Read(const Json& j, LayerMask& v, SerialContext& c);
  static Json Write(const LayerMask& v, SerialContext&) { return v.value; }
};
template <>
struct FieldIO<Json> {
  static bool Read(const Json& j, Json& v, SerialContext&) {
    v = j;
    return true;
  }
  static Json Write(const Json& v, SerialContext&) { return v; }
};

// ---- method tables ----
template <class T>
struct ArgIO {
  using Plain = std::remove_cvref_t<T>;
};
template <class T, class R>
void MethodTable::Add(const char* name, R (T::*m)()) {
  Method md;
  md.arity = 0;
  md.callAny = [m](Object& o, const std::any*) { (static_cast<T&>(o).*m)(); };
  md.callJson = [m](Object& o, const Json&, SerialContext&) {
    (static_cast<T&>(o).*m)();
    return true;
  };
  methods_[name] = std::move(md);
}
template <class T, class R, class A>
void MethodTable::Add(const char* name, R (T::*m)(A)) {
  using P = std::remove_cvref_t<A>;
  Method md;
  md.arity = 1;
  md.callAny = [m, name](Object& o, const std::any* arg) {
    if (arg) {
      if (const P* p = std::any_cast<P>(arg)) {
        (static_cast<T&>(o).*m)(*p);
        return;
      }
      Log::Error("method {} was called with an argument of the wrong type", name);
      return;
    }
    (static_cast<T&>(o).*m)(P{});
  };
  md.callJson = [m](Object& o, const Json& j, SerialContext& c) {
    P p{};
    if (!j.is_null() && !FieldIO<P>::Read(j, p, c)) return false;
    (static_cast<T&>(o).*m)(p);
    return true;
  };
  methods_[name] = std::move(md);
}

namespace detail {
template <class T>
void RegisterType(const char* name);
}

}  // namespace engine

// ---- declaration macros ----

// The root of a polymorphic hierarchy with designer fields.
#define CD_TYPE_ROOT(Type)                                        \
  using Self_ [[maybe_unused]] = Type;                            \
  static constexpr const char* StaticTypeName() { return #Type; } \
  virtual const char* TypeName() const { return #Type; }          \
  virtual void VisitFields(::engine::FieldVisitor&) {}            \
  static void RegisterMethods_(::engine::MethodTable&) {}         \
  CD_TYPE_CHAIN_ROOT_(Type)

// A type deriving from a root (components, settings records, assets).
#define CD_COMPONENT(Type, Base)                                  \
  using Base_ [[maybe_unused]] = Base;                            \
  using Self_ [[maybe_unused]] = Type;                            \
  static constexpr const char* StaticTypeName() { return #Type; } \
  const char* TypeName() const override { return #Type; }         \
  CD_TYPE_CHAIN_(Type, Base)
#define CD_TYPE(Type, Base) CD_COMPONENT(Type, Base)

#define CD_VISIT_ONE_(f) v_(#f, f);
// Designer fields of a component or record, after its base's.
#define CD_FIELDS(...)                                    \
  void VisitFields(::engine::FieldVisitor& v_) override { \
    Base_::VisitFields(v_);                               \
    CD_FOR_EACH(CD_VISIT_ONE_, __VA_ARGS__)               \
  }
// Fields of a plain struct (settings groups, saved records).
#define CD_PLAIN_FIELDS(...) \
  void VisitFields(::engine::FieldVisitor& v_) { CD_FOR_EACH(CD_VISIT_ONE_, __VA_ARGS__) }

#define CD_METHOD_ONE_(m) t_.Add(#m, &Self_::m);
// Methods that data (scene-wired events, Invoke) may call by name.
#define CD_METHODS(...) \
  static void RegisterMethods_(::engine::MethodTable& t_) { CD_FOR_EACH(CD_METHOD_ONE_, __VA_ARGS__) }

// In one source file per type: registers the type with the registry.
#define CD_REGISTER(Type)                                                                                         \
  namespace {                                                                                                     \
  const bool CD_PP_CAT(cd_registered_, __LINE__) = (::engine::detail::RegisterType<Type>(Type::StaticTypeName()), \
                                                    true);                                                        \
  }

// Names for an enumeration's values in data, in declaration order (at namespace scope).
#define CD_ENUM_NAMES(Enum, ...)                            \
  template <>                                               \
  struct engine::EnumNames<Enum> {                          \
    static constexpr bool defined = true;                   \
    static const std::vector<std::string>& names() {        \
      static const std::vector<std::string> n{__VA_ARGS__}; \
      return n;                                             \
    }                                                       \
  };

namespace engine::detail {
template <class T>
void RegisterType(const char* name) {
  TypeInfo info;
  info.name = name;
  info.type = typeid(T);
  if constexpr (requires { typename T::Base_; }) info.base = typeid(typename T::Base_);
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info.create = [] { return std::unique_ptr<Object>(new T()); };
  if constexpr (requires { typename T::Base_; }) {
    if (&T::RegisterMethods_ != &T::Base_::RegisterMethods_) T::RegisterMethods_(info.methods);
  } else {
    T::RegisterMethods_(info.methods);
  }
  // An object whose type is exactly T runs T's own phase methods: naming them is the virtual call's result.
  if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>) {
    if constexpr (requires(Component & c) { static_cast<T&>(c).T::FixedUpdate(); })
      info.phaseCall[0] = [](Component& c) { static_cast<T&>(c).T::FixedUpdate(); };
    if constexpr (requires(Component & c) { static_cast<T&>(c).T::Update(); })
      info.phaseCall[1] = [](Component& c) { static_cast<T&>(c).T::Update(); };
    if constexpr (requires(Component & c) { static_cast<T&>(c).T::LateUpdate(); })
      info.phaseCall[2] = [](Component& c) { static_cast<T&>(c).T::LateUpdate(); };
  }
  TypeRegistry::Get().Register(std::move(info));
}
}  // namespace engine::detail

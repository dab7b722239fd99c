/*
 * Turns JSON values into numbers, vectors, rotations, colours, masks, bounds and curves, and
 * writes some of them back. The typed readers build on a few number readers that check range and
 * finiteness. A failed read logs the place through the context, returns false and leaves the
 * target value as it was, so defaults survive bad data. The context's path grows and shrinks
 * around nested reads, and its deferred work runs in batches when RunDeferred is called.
 */
#include "engine/core/Serialization.h"

#include <cmath>
#include <limits>

namespace engine {

// Joins path parts with dots, except that index parts attach directly: file "a.json" with the
// parts "Car", "points", "[2]", "x" gives "a.json: Car.points[2].x".
std::string SerialContext::Where() const {
  std::string w = file.empty() ? std::string("<memory>") : file;
  for (size_t i = 0; i < path.size(); ++i) {
    w += (i == 0 ? ": " : (path[i].starts_with("[") ? "" : "."));
    w += path[i];
  }
  return w;
}

void SerialContext::Error(std::string_view message) const { Log::Error("{}: {}", Where(), message); }

void SerialContext::RunDeferred() {
  // Deferred work may defer more (nested records); run until none is left.
  while (!deferred.empty()) {
    // The batch is moved out first because a running function may call Defer, and growing the
    // vector being looped over would invalidate the loop. Work added meanwhile forms the next
    // batch.
    auto work = std::move(deferred);
    deferred.clear();
    for (auto& fn : work) fn();
  }
}

namespace detail {

std::string Brief(const Json& j) {
  // Checked before dump, so that a long list or object is not turned into text just to be cut.
  if (j.is_structured() && j.size() > 16)
    return std::string("a ") + j.type_name() + " of " + std::to_string(j.size()) + " entries";
  std::string text = j.dump();
  // 77 characters plus three dots keep the result at 80.
  if (text.size() > 80) text = text.substr(0, 77) + "...";
  return text;
}

bool ReadDouble(const Json& j, double& out, SerialContext& ctx) {
  if (!j.is_number()) {
    ctx.Error(std::string("expected a number, found ") + j.type_name());
    return false;
  }
  double v = j.get<double>();
  if (!std::isfinite(v)) {
    ctx.Error("number is not finite");
    return false;
  }
  out = v;
  return true;
}

bool ReadFloat(const Json& j, float& out, SerialContext& ctx) {
  double d = 0;
  if (!ReadDouble(j, d, ctx)) return false;
  // Compared as a double, before the cast: 1e39 is finite there but above the largest float, about
  // 3.4e38.
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    ctx.Error("number " + j.dump() + " is too large for a float");
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

// Delivers the number in one of two outputs, and isNegative tells the caller which one was
// written; the other keeps its old value. Two outputs are needed because no single 64-bit type
// covers both ranges. The lower bound is compared with negative numbers only, so lo must be 0 or
// less.
bool ReadWhole(const Json& j, long long lo, unsigned long long hi, long long& signedOut,
               unsigned long long& unsignedOut, bool& isNegative, SerialContext& ctx) {
  if (!j.is_number()) {
    ctx.Error(std::string("expected a number, found ") + j.type_name());
    return false;
  }
  auto outside = [&] {
    ctx.Error("number " + j.dump() + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return false;
  };
  // Must come before the integer test, which is also true for unsigned values; reading one above
  // the signed maximum as long long would not keep its value.
  if (j.is_number_unsigned()) {
    unsigned long long u = j.get<unsigned long long>();
    if (u > hi) return outside();
    unsignedOut = u;
    isNegative = false;
    return true;
  }
  long long i = 0;
  if (j.is_number_integer()) {
    i = j.get<long long>();
  } else {
    double d = j.get<double>();
    if (!std::isfinite(d)) {
      ctx.Error("number is not finite");
      return false;
    }
    // A number written as 3.0 passes as 3, while 3.5 is refused.
    if (std::trunc(d) != d) {
      ctx.Error("expected a whole number");
      return false;
    }
    // Past 2^53 a double no longer holds every whole number; nothing we store is that large.
    if (std::fabs(d) > 9007199254740992.0) return outside();
    i = static_cast<long long>(d);
  }
  if (i < 0) {
    // For an unsigned field lo is 0, so -1 ends here instead of wrapping to a huge value.
    if (i < lo) return outside();
    signedOut = i;
    isNegative = true;
    return true;
  }
  if (static_cast<unsigned long long>(i) > hi) return outside();
  unsignedOut = static_cast<unsigned long long>(i);
  isNegative = false;
  return true;
}

// Fills n floats starting at out, so callers pass the first member of a type whose members lie one
// after another. n may be at most 4, the size of the key table and the buffer.
bool ReadFloats(const Json& j, float* out, int n, SerialContext& ctx, const char* what) {
  static const char* keys[] = {"x", "y", "z", "w"};
  // Values are collected here and copied at the end, so a bad third number does not leave out half
  // changed. Keys absent from the object form stay 0: {"y": 2} read as three floats gives 0, 2, 0.
  float tmp[4] = {};
  if (j.is_object()) {
    for (int i = 0; i < n; ++i) {
      auto it = j.find(keys[i]);
      if (it == j.end()) continue;
      ctx.path.emplace_back(keys[i]);
      bool ok = ReadFloat(*it, tmp[i], ctx);
      // Popped before the result is looked at, so the path is balanced on the failing return too.
      ctx.path.pop_back();
      if (!ok) return false;
    }
  } else {
    if (!j.is_array() || j.size() != static_cast<size_t>(n)) {
      ctx.Error(std::string("expected ") + what + ", found " + Brief(j));
      return false;
    }
    for (int i = 0; i < n; ++i) {
      ctx.path.push_back("[" + std::to_string(i) + "]");
      bool ok = ReadFloat(j[static_cast<size_t>(i)], tmp[i], ctx);
      ctx.path.pop_back();
      if (!ok) return false;
    }
  }
  for (int i = 0; i < n; ++i) out[i] = tmp[i];
  return true;
}

}  // namespace detail

bool FieldIO<Quaternion>::Read(const Json& j, Quaternion& q, SerialContext& c) {
  // Just a list of three counts as degrees. An object is read as x, y, z, w, with a missing w
  // taken as 0.
  if (j.is_array() && j.size() == 3) {
    Vector3 e;
    if (!detail::ReadFloats(j, &e.x, 3, c, "[x, y, z] degrees")) return false;
    q = Quaternion::Euler(e);
    return true;
  }
  float v[4];
  if (!detail::ReadFloats(j, v, 4, c, "[x, y, z] degrees or [x, y, z, w]")) return false;
  Quaternion r{v[0], v[1], v[2], v[3]};
  float n = std::sqrt(Quaternion::Dot(r, r));
  // The division below needs a usable length. Stored rotations need not be normalised: [0, 0, 0,
  // 2] has length 2 and becomes [0, 0, 0, 1].
  if (n < 1e-6f) {
    c.Error("rotation has zero length");
    return false;
  }
  q = Quaternion{r.x / n, r.y / n, r.z / n, r.w / n};
  return true;
}

bool FieldIO<Color>::Read(const Json& j, Color& v, SerialContext& c) {
  if (j.is_string()) {
    Color out;
    if (!Color::TryParseHtml(j.get<std::string>().c_str(), out)) {
      c.Error("expected a colour \"#RRGGBB\", found " + detail::Brief(j));
      return false;
    }
    v = out;
    return true;
  }
  if (j.is_array() && j.size() == 3) {
    float f[3];
    if (!detail::ReadFloats(j, f, 3, c, "[r, g, b]")) return false;
    // Three numbers carry no alpha, so the colour becomes opaque whatever alpha it had before.
    v = Color(f[0], f[1], f[2], 1);
    return true;
  }
  if (j.is_object()) {
    // Starts from the present colour, so {"a": 0.5} changes alpha and keeps the rest, unlike the
    // vector readers, where absent keys become 0.
    float f[4] = {v.r, v.g, v.b, v.a};
    const char* keys[] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i) {
      auto it = j.find(keys[i]);
      if (it == j.end()) continue;
      c.path.emplace_back(keys[i]);
      bool ok = detail::ReadFloat(*it, f[i], c);
      c.path.pop_back();
      if (!ok) return false;
    }
    v = Color(f[0], f[1], f[2], f[3]);
    return true;
  }
  // Takes the four-number list, and also logs the error for shapes that none of the branches above
  // accept.
  return detail::ReadFloats(j, &v.r, 4, c, "[r, g, b, a]");
}

bool FieldIO<LayerMask>::Read(const Json& j, LayerMask& v, SerialContext& c) {
  if (j.is_number()) {
    // -1 (every layer) and the other signed spellings of a 32-bit mask are accepted.
    long long s = 0;
    unsigned long long u = 0;
    bool negative = false;
    if (!detail::ReadWhole(j, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max(), s, u, negative,
                           c))
      return false;
    // Going through int32_t keeps the bit pattern: -1 becomes 0xFFFFFFFF, a mask with all 32 bits
    // set.
    v.value = negative ? static_cast<uint32_t>(static_cast<int32_t>(s)) : static_cast<uint32_t>(u);
    return true;
  }
  if (j.is_array()) {
    uint32_t mask = 0;
    for (const Json& n : j) {
      // An entry that is not text gets -1 and fails like an unknown name. Found layers are
      // combined by OR, so layers 0 and 3 give 1 | 8 = 9, repeats change nothing, and an empty
      // list gives 0.
      int layer = n.is_string() ? LayerMask::NameToLayer(n.get<std::string>()) : -1;
      if (layer < 0) {
        c.Error("unknown layer " + detail::Brief(n));
        return false;
      }
      mask |= 1u << layer;
    }
    v.value = mask;
    return true;
  }
  c.Error(std::string("expected a layer mask (a number or a list of layer names), found ") + j.type_name());
  return false;
}

bool FieldIO<Bounds>::Read(const Json& j, Bounds& v, SerialContext& c) {
  if (!j.is_object()) {
    c.Error("expected {\"center\": [...], \"size\": [...]}");
    return false;
  }
  // Begins with the current values, so a record naming just one of the two keys keeps the other. v
  // is assigned after both reads succeeded.
  Vector3 center = v.center, size = v.size();
  if (auto it = j.find("center"); it != j.end() && !detail::ReadFloats(*it, &center.x, 3, c, "[x, y, z]")) return false;
  if (auto it = j.find("size"); it != j.end() && !detail::ReadFloats(*it, &size.x, 3, c, "[x, y, z]")) return false;
  v = Bounds(center, size);
  return true;
}

Json FieldIO<Bounds>::Write(const Bounds& v, SerialContext& c) {
  Json o = Json::object();
  // Writing through the Vector3 form lets vectorsAsObjects decide the shape here as well.
  o["center"] = FieldIO<Vector3>::Write(v.center, c);
  o["size"] = FieldIO<Vector3>::Write(v.size(), c);
  return o;
}

bool FieldIO<AnimationCurve>::Read(const Json& j, AnimationCurve& v, SerialContext& c) {
  // Points at the list itself or at the one under "keys", so both spellings share the code below.
  const Json* keys = &j;
  if (j.is_object()) {
    auto it = j.find("keys");
    if (it == j.end()) {
      c.Error("expected a curve {\"keys\": [[time, value], ...]}");
      return false;
    }
    keys = &*it;
  }
  if (!keys->is_array()) {
    c.Error("expected a curve [[time, value], ...]");
    return false;
  }
  std::vector<Keyframe> out;
  for (const Json& k : *keys) {
    if (!k.is_array() || (k.size() != 2 && k.size() != 4)) {
      c.Error("curve key must be [time, value] or [time, value, inTangent, outTangent], found " + detail::Brief(k));
      return false;
    }
    float f[4] = {};
    // Each key before this one added one entry, so the size of out is also the index of the
    // current key.
    c.path.push_back("[" + std::to_string(out.size()) + "]");
    bool ok = true;
    for (size_t i = 0; i < k.size() && ok; ++i) ok = detail::ReadFloat(k[i], f[i], c);
    c.path.pop_back();
    if (!ok) return false;
    out.push_back({f[0], f[1], f[2], f[3]});
  }
  AnimationCurve curve(std::move(out));
  // The first key's form decides for the whole curve. The size test protects the access to element
  // 0, and an empty list gives a curve built from no keys.
  if (keys->size() > 0 && (*keys)[0].size() == 2) {
    // Keys without tangents get smooth (auto) tangents.
    for (int i = 0; i < curve.length(); ++i) curve.SmoothTangents(i, 0);
  }
  v = std::move(curve);
  return true;
}

// Writes four numbers per key, so reading the result back keeps the stored tangents and skips the
// smoothing.
Json FieldIO<AnimationCurve>::Write(const AnimationCurve& v, SerialContext&) {
  Json a = Json::array();
  for (const Keyframe& k : v.keys()) a.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
  return a;
}

}  // namespace engine

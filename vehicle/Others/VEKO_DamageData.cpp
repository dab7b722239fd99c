/*
 * Turns a car's damage record into JSON text and back, and keeps that text in the key-value store
 * under the save name plus a suffix. Saving fills a record from the component, formats it with the
 * Writer and stores the string. Loading parses with the Reader, compares counts with the car in
 * Mismatch, moves the arrays into the component in Adopt and applies them through CheckDamageRaw
 * or CheckDamage. The Raw entry points finish within the call, while SaveDamage and LoadDamage go
 * through a pool task and finish in a callback that the component's Await runs on the main loop.
 */
#include "vehicle/Others/VEKO_DamageData.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tasks/ThreadPool.h"
#include "vehicle/Others/VEKO_Light.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

using engine::Vector3;
using Data = VEKO_Damage::DamageData;

// ---- text form ----

namespace {

// Writes into a buffer sized up front for the worst case, so the vertex loops never reallocate.
class Writer {
 public:
  // The string's size is the room available and n_ is the length of the text so far; whatever lies
  // past n_ is filler that Take cuts off.
  explicit Writer(size_t capacity) { buf_.resize(capacity); }
  void Raw(std::string_view s) {
    Reserve(s.size());
    std::memcpy(buf_.data() + n_, s.data(), s.size());
    n_ += s.size();
  }
  void Char(char c) {
    Reserve(1);
    buf_[n_++] = c;
  }
  // Without a precision, to_chars gives the shortest text that reads back as the same float, so a
  // save and a load keep the value exactly. 32 characters are more than that form needs.
  void Num(float f) {
    Reserve(32);
    auto r = std::to_chars(buf_.data() + n_, buf_.data() + buf_.size(), f);
    n_ = static_cast<size_t>(r.ptr - buf_.data());
  }
  void Vec(Vector3 v) {
    // One room check for the whole vector: three numbers of at most 15 characters and 16 of names.
    Reserve(96);
    // The numbers go straight through p without a room check for each, so p must be carried from
    // one step to the next and n_ is brought up to date once at the end.
    char* p = buf_.data() + n_;
    char* const end = buf_.data() + buf_.size();
    p = Lit(p, "{\"x\":");
    p = std::to_chars(p, end, v.x).ptr;
    p = Lit(p, ",\"y\":");
    p = std::to_chars(p, end, v.y).ptr;
    p = Lit(p, ",\"z\":");
    p = std::to_chars(p, end, v.z).ptr;
    *p++ = '}';
    n_ = static_cast<size_t>(p - buf_.data());
  }
  size_t size() const { return n_; }
  // Appends a copy of text written earlier.
  void Copy(size_t from, size_t length) {
    // Room is made before either data() call because growing may move the buffer. The source ends
    // at or before n_, so the two ranges can't overlap, as memcpy requires.
    Reserve(length);
    std::memcpy(buf_.data() + n_, buf_.data() + from, length);
    n_ += length;
  }
  // Shrinks the buffer to the written text and moves it out. n_ is not reset, so nothing may be
  // written afterwards.
  std::string Take() {
    buf_.resize(n_);
    return std::move(buf_);
  }

 private:
  // N counts the literal's terminating zero, hence N - 1 characters are copied and skipped. The
  // caller must have reserved the room.
  template <size_t N>
  static char* Lit(char* p, const char (&s)[N]) {
    std::memcpy(p, s, N - 1);
    return p + N - 1;
  }
  // Grows to twice the needed length so that repeated small writes don't each reallocate: with n_
  // = 100 and 96 more, the buffer becomes 392 long.
  void Reserve(size_t more) {
    if (n_ + more > buf_.size()) buf_.resize((n_ + more) * 2);
  }
  std::string buf_;
  size_t n_ = 0;
};

// Where each vertex's text went, per mesh: most damaged vertices equal their original ones, and copying the
// text already made costs far less than formatting the numbers again.
using Spans = std::vector<std::vector<std::pair<size_t, size_t>>>;

// Writes one named array of meshes. With `record` it notes the offset and length of each vertex's
// text; with `same` and `sameSpans` it reuses text noted by an earlier call on the same Writer.
// Offsets are kept rather than pointers, since the buffer may move when it grows.
void MeshArray(Writer& out, const char* name, const std::vector<VEKO_Damage::OriginalMeshVerts>& meshes,
               Spans* record, const std::vector<VEKO_Damage::OriginalMeshVerts>* same, const Spans* sameSpans) {
  out.Char('"');
  out.Raw(name);
  out.Raw("\":[");
  if (record) record->assign(meshes.size(), {});
  for (size_t i = 0; i < meshes.size(); ++i) {
    if (i) out.Char(',');
    out.Raw("{\"meshVerts\":[");
    const auto& verts = meshes[i].meshVerts;
    // A mesh index with no counterpart in the other array leaves this null, and its vertices are
    // then formatted in the ordinary way.
    const std::vector<Vector3>* other = same && i < same->size() ? &(*same)[i].meshVerts : nullptr;
    const auto* otherSpans = other && sameSpans && i < sameSpans->size() ? &(*sameSpans)[i] : nullptr;
    if (record) (*record)[i].reserve(verts.size());
    for (size_t k = 0; k < verts.size(); ++k) {
      if (k) out.Char(',');
      const size_t start = out.size();
      // The comparison is by bits, not by value: 0 and -0 count as different and are formatted
      // separately, so a copied text stands for exactly the same floats.
      if (otherSpans && k < otherSpans->size() && k < other->size() &&
          std::memcmp(&(*other)[k], &verts[k], sizeof(Vector3)) == 0)
        out.Copy((*otherSpans)[k].first, (*otherSpans)[k].second);
      else
        out.Vec(verts[k]);
      // The separating comma is written before `start` is taken, so the span covers the vertex
      // alone. As the first vertex of the first mesh in ToJson, (0.5, 0, 1) begins at offset 35
      // and takes 21 characters.
      if (record) (*record)[i].emplace_back(start, out.size() - start);
    }
    out.Raw("]}");
  }
  out.Char(']');
}

// Wheels are few next to vertices, so both poses are formatted in full without spans.
void WheelArray(Writer& out, const char* name, const std::vector<VEKO_Damage::OriginalWheelPos>& wheels) {
  out.Char('"');
  out.Raw(name);
  out.Raw("\":[");
  for (size_t i = 0; i < wheels.size(); ++i) {
    if (i) out.Char(',');
    out.Raw("{\"wheelPosition\":");
    out.Vec(wheels[i].wheelPosition);
    const engine::Quaternion& q = wheels[i].wheelRotation;
    out.Raw(",\"wheelRotation\":{\"x\":");
    out.Num(q.x);
    out.Raw(",\"y\":");
    out.Num(q.y);
    out.Raw(",\"z\":");
    out.Num(q.z);
    out.Raw(",\"w\":");
    out.Num(q.w);
    out.Raw("}}");
  }
  out.Char(']');
}

// A reader for this one record: strict about structure, lenient about member order and unknown members.
class Reader {
 public:
  // Only a view is held, and the keys handed to the member callbacks point into it too, so the
  // text must outlive the reader.
  explicit Reader(std::string_view s) : s_(s) {}

  // Members that are absent leave their arrays empty, which is not an error here; Mismatch later
  // compares the mesh and wheel counts with the car. Text after the closing brace makes the read
  // fail.
  bool Record(Data& d) {
    return Object([&](std::string_view key) {
             if (key == "originalMeshData") return Meshes(d.originalMeshData);
             if (key == "damagedMeshData") return Meshes(d.damagedMeshData);
             if (key == "originalWheelData") return Wheels(d.originalWheelData);
             if (key == "damagedWheelData") return Wheels(d.damagedWheelData);
             if (key == "lightData")
               return Array([&] {
                 bool b = false;
                 if (!Bool(b)) return false;
                 d.lightData.push_back(b);
                 return true;
               });
             return Skip();
           }) &&
           AtEnd();
  }

  std::string error;

 private:
  void Ws() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\n' || s_[p_] == '\r' || s_[p_] == '\t')) ++p_;
  }
  // Only the first failure is kept. Callers up the chain may call Fail again while unwinding, and
  // the innermost message with its offset is the one that survives.
  bool Fail(const char* what) {
    if (error.empty()) error = std::string("expected ") + what + " at offset " + std::to_string(p_);
    return false;
  }
  // A character that isn't there is no error by itself, which lets Object and Array use this to
  // test for optional commas and closing brackets.
  bool Eat(char c) {
    Ws();
    if (p_ < s_.size() && s_[p_] == c) {
      ++p_;
      return true;
    }
    return false;
  }
  bool Peek(char c) {
    Ws();
    return p_ < s_.size() && s_[p_] == c;
  }
  bool AtEnd() {
    Ws();
    return p_ == s_.size() || Fail("end of text");
  }
  // Gives the raw characters between the quotes, with escapes stepped over but not decoded. A
  // backslash at the very end can push p_ one past the text, which the >= test below catches.
  bool String(std::string_view& out) {
    if (!Eat('"')) return Fail("a string");
    const size_t start = p_;
    while (p_ < s_.size() && s_[p_] != '"') p_ += s_[p_] == '\\' ? 2 : 1;
    if (p_ >= s_.size()) return Fail("a closing quote");
    out = s_.substr(start, p_ - start);
    ++p_;
    return true;
  }
  // "-ddd.ddd" with at most 15 digits: the digits as an exact integer over an exact power of ten, one
  // correctly rounded division in double, then to float. That second rounding can only go wrong when the
  // double sits exactly halfway between two floats; those, and every other form, go to from_chars.
  static bool PlainNumber(const char* b, const char* e, float& f, const char*& end) {
    static constexpr double kPow10[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = b;
    const bool negative = p < e && *p == '-';
    if (negative) ++p;
    // A long run of digits may wrap this unsigned value; that does no harm, as more than 15 digits
    // are rejected before it is used. For "-0.25" it ends as 25 with fraction 2, giving 25 / 100
    // and then the sign.
    uint64_t digits = 0;
    int count = 0, fraction = 0;
    const char* intStart = p;
    while (p < e && *p >= '0' && *p <= '9') digits = digits * 10 + static_cast<uint64_t>(*p++ - '0'), ++count;
    if (p == intStart) return false;
    if (p < e && *p == '.') {
      const char* fracStart = ++p;
      while (p < e && *p >= '0' && *p <= '9') digits = digits * 10 + static_cast<uint64_t>(*p++ - '0'), ++count;
      fraction = static_cast<int>(p - fracStart);
      if (fraction == 0) return false;
    }
    // Leading zeros count towards the 15 as well. The limit also keeps `fraction` within the
    // table, whose last entry is 1e15.
    if (count > 15 || (p < e && (*p == 'e' || *p == 'E' || *p == '.'))) return false;
    const double d = static_cast<double>(digits) / kPow10[fraction];
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    // Going from double to float drops the low 29 of 52 fraction bits. The mask picks out those
    // bits, and the top one set alone means exactly halfway: 16777217 lies between the floats
    // 16777216 and 16777218, so it is left to from_chars.
    if ((bits & 0x1FFFFFFFu) == 0x10000000u) return false;
    // The sign is applied to the double rather than to the integer digits, so "-0" comes back as
    // negative zero.
    f = static_cast<float>(negative ? -d : d);
    end = p;
    return true;
  }
  // p_ moves only on success, past the characters the number used. A value too large for a float
  // is reported as such instead of being clamped.
  bool Number(float& f) {
    Ws();
    const char* b = s_.data() + p_;
    const char* e = s_.data() + s_.size();
    if (const char* end = nullptr; PlainNumber(b, e, f, end)) {
      p_ += static_cast<size_t>(end - b);
      return true;
    }
    if (b < e && *b == '+') return Fail("a number");
    auto r = std::from_chars(b, e, f);
    if (r.ec == std::errc::result_out_of_range) return Fail("a float in range");
    if (r.ec != std::errc()) return Fail("a number");
    p_ += static_cast<size_t>(r.ptr - b);
    return true;
  }
  bool Bool(bool& b) {
    Ws();
    if (s_.substr(p_, 4) == "true") {
      p_ += 4;
      b = true;
      return true;
    }
    if (s_.substr(p_, 5) == "false") {
      p_ += 5;
      b = false;
      return true;
    }
    return Fail("true or false");
  }
  // Calls `member` with p_ just after the colon, and the callback must consume exactly one value.
  // A comma commits to another member, so a trailing comma before the brace fails.
  template <class F>
  bool Object(F&& member) {
    if (!Eat('{')) return Fail("an object");
    if (Eat('}')) return true;
    do {
      std::string_view key;
      if (!String(key) || !Eat(':')) return Fail("a member");
      if (!member(key)) return false;
    } while (Eat(','));
    return Eat('}') || Fail("'}'");
  }
  // `item` must consume one element per call. It isn't called for an empty array, so callers that
  // need a certain count have to check it themselves, as Floats does.
  template <class F>
  bool Array(F&& item) {
    if (!Eat('[')) return Fail("an array");
    if (Eat(']')) return true;
    do {
      if (!item()) return false;
    } while (Eat(','));
    return Eat(']') || Fail("']'");
  }
  // [a, b, ...] or {"x":..,"y":..} with the given member names; missing members stay 0.
  bool Floats(float* out, int n) {
    static constexpr std::string_view names[] = {"x", "y", "z", "w"};
    for (int i = 0; i < n; ++i) out[i] = 0;
    if (Peek('[')) {
      int count = 0;
      // The array form must hold exactly n numbers: for n = 3, both [1,2] and [1,2,3,4] fail,
      // whereas the object form may leave members out.
      if (!Array([&] { return count < n ? Number(out[count++]) : Fail("fewer numbers"); })) return false;
      return count == n || Fail("more numbers");
    }
    // Only the first n names are known, so a "w" in a three-number vector is skipped like any
    // other extra member.
    return Object([&](std::string_view key) {
      for (int i = 0; i < n; ++i)
        if (key == names[i]) return Number(out[i]);
      return Skip();
    });
  }
  // The form the writer makes, {"x":..,"y":..,"z":..} with no spaces, read straight; anything else (other
  // order, spaces, arrays, extra members) takes the general path from the same place.
  bool Vec(Vector3& v) {
    Ws();
    const size_t start = p_;
    if (Expect("{\"x\":") && Number(v.x) && Expect(",\"y\":") && Number(v.y) && Expect(",\"z\":") &&
        Number(v.z) && Expect("}"))
      return true;
    // The straight attempt may have moved p_, filled part of v and recorded an error. Going back
    // and clearing the error lets Floats start afresh, and a real fault is then reported by the
    // general path.
    p_ = start;
    error.clear();
    // Floats writes through a pointer to x, which relies on x, y and z lying one after another in
    // Vector3.
    return Floats(&v.x, 3);
  }
  // Compares at p_ without skipping whitespace, unlike Eat, and leaves p_ alone when the literal
  // doesn't match.
  bool Expect(std::string_view lit) {
    if (s_.compare(p_, lit.size(), lit) != 0) return false;
    p_ += lit.size();
    return true;
  }
  bool Quat(engine::Quaternion& q) {
    float f[4];
    if (!Floats(f, 4)) return false;
    q = engine::Quaternion{f[0], f[1], f[2], f[3]};
    return true;
  }
  // Clears first, so a repeated member replaces the earlier list. An element is added before it is
  // parsed and filled in place through back().
  bool Meshes(std::vector<VEKO_Damage::OriginalMeshVerts>& out) {
    out.clear();
    return Array([&] {
      out.emplace_back();
      return Object([&](std::string_view key) {
        if (key != "meshVerts") return Skip();
        auto& verts = out.back().meshVerts;
        return Array([&] {
          verts.emplace_back();
          return Vec(verts.back());
        });
      });
    });
  }
  bool Wheels(std::vector<VEKO_Damage::OriginalWheelPos>& out) {
    out.clear();
    return Array([&] {
      out.emplace_back();
      // A wheel without a wheelRotation member keeps the identity rotation. When the member is
      // present, Floats sets any component it leaves out to 0.
      out.back().wheelRotation = engine::Quaternion::identity();
      return Object([&](std::string_view key) {
        if (key == "wheelPosition") return Vec(out.back().wheelPosition);
        if (key == "wheelRotation") return Quat(out.back().wheelRotation);
        return Skip();
      });
    });
  }
  // Reads one value of any kind and drops it. It still checks the structure, so a broken unknown
  // member fails the whole read.
  bool Skip() {
    Ws();
    if (p_ >= s_.size()) return Fail("a value");
    const char c = s_[p_];
    if (c == '{') return Object([&](std::string_view) { return Skip(); });
    if (c == '[') return Array([&] { return Skip(); });
    if (c == '"') {
      std::string_view ignored;
      return String(ignored);
    }
    if (c == 't' || c == 'f') {
      bool b;
      return Bool(b);
    }
    if (s_.substr(p_, 4) == "null") {
      p_ += 4;
      return true;
    }
    float f;
    return Number(f);
  }

  std::string_view s_;
  size_t p_ = 0;
};

std::string CarName(VEKO_CarController* car) { return car ? car->sceneObject().name() : std::string(); }

// Logs and gives null both for a null car and for a car without the component, so callers just
// return on null.
VEKO_Damage* DamageOf(VEKO_CarController* car) {
  VEKO_Damage* c = car ? car->Damage() : nullptr;
  if (!c) engine::Log::Error("Damage component couldn't found on the vehicle named: {}!", CarName(car));
  return c;
}

// Reads and converts the stored text; logs and returns false when there is none or it does not fit.
bool ReadStored(VEKO_CarController* car, VEKO_Damage& c, const std::string& saveName, Data& out) {
  // An empty string is taken to mean that nothing is stored under the key.
  const std::string text = engine::KeyValueStore::Shared().GetString(saveName + VEKO_DamageData::kKeySuffix);
  if (text.empty()) {
    engine::Log::Error("Damage data couldn't found on the vehicle named: {}!", CarName(car));
    return false;
  }
  std::string error;
  if (!VEKO_DamageData::FromJson(text, out, error)) {
    engine::Log::Error("Damage data of the vehicle named: {} is not readable: {}", CarName(car), error);
    return false;
  }
  // Checked before anything is moved into the component, because the arrays are matched to the
  // car's meshes and wheels by index.
  if (std::string why = VEKO_DamageData::Mismatch(out, c); !why.empty()) {
    engine::Log::Error("Damage data doesn't fit the vehicle named: {}! {}", CarName(car), why);
    return false;
  }
  return true;
}

// Steps that follow a successful read, up to (not including) the apply.
void Adopt(VEKO_Damage& c, Data loaded) {
  // Takes the record by value so that callers can move it in and the vertex arrays change hands
  // without being copied. The fit must have been checked before.
  std::vector<bool> lightData = std::move(loaded.lightData);
  c.originalMeshData = std::move(loaded.originalMeshData);
  c.originalWheelData = std::move(loaded.originalWheelData);
  c.damagedMeshData = std::move(loaded.damagedMeshData);
  c.damagedWheelData = std::move(loaded.damagedWheelData);
  // Mismatch doesn't compare the number of lights, so only the entries both sides have are
  // applied, and empty light slots are passed over.
  for (size_t i = 0; i < lightData.size() && i < c.lights.size(); ++i)
    if (VEKO_Light* light = c.lights[i].get()) VEKO_DamageData::SetLightBroken(*light, lightData[i]);
  // These flags are set before the caller runs CheckDamageRaw or CheckDamage: the repair request
  // is dropped and the loaded damage is marked as still to be applied.
  c.repairNow = false;
  c.repaired = false;
  c.deformingNow = true;
  c.deformed = false;
}

}  // namespace

// Touches nothing but the record it is given, which lets SaveDamage run it on a pool thread with a
// record of its own.
std::string VEKO_DamageData::ToJson(const Data& data) {
  size_t verts = 0;
  for (const auto& m : data.originalMeshData) verts += m.meshVerts.size();
  for (const auto& m : data.damagedMeshData) verts += m.meshVerts.size();
  // A vector is at most 3 * 15 digits and 16 characters of names.
  Writer out(verts * 64 + (data.originalWheelData.size() + data.damagedWheelData.size()) * 160 +
             data.lightData.size() * 6 + 256);
  out.Char('{');
  Spans original;
  // The original meshes must be written first, because the damaged ones copy text that is already
  // in this buffer.
  MeshArray(out, "originalMeshData", data.originalMeshData, &original, nullptr, nullptr);
  out.Char(',');
  MeshArray(out, "damagedMeshData", data.damagedMeshData, nullptr, &data.originalMeshData, &original);
  out.Char(',');
  WheelArray(out, "originalWheelData", data.originalWheelData);
  out.Char(',');
  WheelArray(out, "damagedWheelData", data.damagedWheelData);
  out.Raw(",\"lightData\":[");
  for (size_t i = 0; i < data.lightData.size(); ++i) {
    if (i) out.Char(',');
    out.Raw(data.lightData[i] ? "true" : "false");
  }
  out.Raw("]}");
  return out.Take();
}

// Parses into a local record, so `out` keeps its contents when the text can't be read.
bool VEKO_DamageData::FromJson(std::string_view text, Data& out, std::string& error) {
  Data read;
  Reader r(text);
  if (!r.Record(read)) {
    error = r.error.empty() ? "unreadable text" : r.error;
    return false;
  }
  out = std::move(read);
  return true;
}

// Returns an empty string when the record fits, else a reason for the log. Call it again if the
// car may have changed since the last check.
std::string VEKO_DamageData::Mismatch(const Data& data, VEKO_Damage& damage) {
  const size_t meshes = damage.meshFilters.size();
  if (data.originalMeshData.size() != meshes || data.damagedMeshData.size() != meshes)
    return "stored meshes " + std::to_string(data.originalMeshData.size()) + "/" +
           std::to_string(data.damagedMeshData.size()) + ", the car has " + std::to_string(meshes) + ".";
  for (size_t i = 0; i < meshes; ++i) {
    const size_t stored = data.originalMeshData[i].meshVerts.size();
    if (data.damagedMeshData[i].meshVerts.size() != stored)
      return "mesh " + std::to_string(i) + " has " + std::to_string(stored) + " initial and " +
             std::to_string(data.damagedMeshData[i].meshVerts.size()) + " damaged vertices.";
    // A missing filter or one without a shared mesh has no vertex count to compare, so its stored
    // mesh is accepted once the initial and damaged counts agree.
    engine::MeshFilter* f = damage.meshFilters[i].get();
    if (f && f->sharedMesh() && static_cast<size_t>(f->sharedMesh()->vertexCount()) != stored)
      return "mesh " + std::to_string(i) + " stored with " + std::to_string(stored) + " vertices, the car's has " +
             std::to_string(f->sharedMesh()->vertexCount()) + ".";
  }
  VEKO_CarController* car = damage.CarController();
  // Without a car controller the count is taken as 0, so a record holding any wheels is refused.
  const size_t wheels = car ? car->AllWheelColliders().size() : 0;
  if (data.originalWheelData.size() != wheels || data.damagedWheelData.size() != wheels)
    return "stored wheels " + std::to_string(data.originalWheelData.size()) + "/" +
           std::to_string(data.damagedWheelData.size()) + ", the car has " + std::to_string(wheels) + ".";
  return {};
}

// ---- save and load ----

void VEKO_DamageData::SaveDamageRaw(VEKO_CarController* carController, const std::string& saveName) {
  VEKO_Damage* c = DamageOf(carController);
  if (!c) return;
  // The component's own snapshot is refreshed here, and the text is made from it in the same call.
  c->damageData.Initialize(*c);
  engine::KeyValueStore::Shared().SetString(saveName + kKeySuffix, ToJson(c->damageData));
  engine::Log::Info("Damage Saved For {}", c->sceneObject().root()->name());
}

void VEKO_DamageData::LoadDamageRaw(VEKO_CarController* carController, const std::string& saveName) {
  VEKO_Damage* c = DamageOf(carController);
  if (!c) return;
  Data loaded;
  if (!ReadStored(carController, *c, saveName, loaded)) return;
  Adopt(*c, std::move(loaded));
  c->CheckDamageRaw();
  engine::Log::Info("Damage data loaded on vehicle named: {}", CarName(carController));
}

void VEKO_DamageData::SaveDamage(VEKO_CarController* carController, const std::string& saveName) {
  VEKO_Damage* c = DamageOf(carController);
  if (!c) return;
  // The record is taken now; the text is made on the pool and written back on the main loop.
  auto record = std::make_shared<Data>();
  // A separate record is filled on the calling thread, so later hits that change the component's
  // arrays can't alter what the worker is formatting.
  record->Initialize(*c);
  auto text = std::make_shared<std::string>();
  // The shared pointers keep the record and the text alive until both the worker and the callback
  // are done with them.
  engine::Task task = engine::ThreadPool::Shared().Run(
      [record, text](engine::CancellationToken) { *text = ToJson(*record); }, c->cancellationTokenSource.Token());
  const std::string key = saveName + kKeySuffix;
  // Capturing the bare component pointer relies on Await dropping the callback when the component
  // goes away. If the task is already complete, the callback runs within this call.
  c->Await(task, [c, record, text, task, key] {
    if (!task.IsCompleted() || task.IsCanceled()) return;
    if (task.IsFaulted()) {
      engine::Log::Error("Damage save of {} failed: {}", c->sceneObject().root()->name(), task.Error());
      return;
    }
    // The snapshot and the stored text change together, and only after the worker succeeded; a
    // cancelled or failed save leaves the previous ones in place.
    c->damageData = *record;
    engine::KeyValueStore::Shared().SetString(key, *text);
    engine::Log::Info("Damage Saved For {}", c->sceneObject().root()->name());
  });
}

void VEKO_DamageData::LoadDamage(VEKO_CarController* carController, const std::string& saveName) {
  VEKO_Damage* c = DamageOf(carController);
  if (!c) return;
  auto loaded = std::make_shared<Data>();
  // Reading, parsing and the first fit check happen within the call, so a missing or unsuitable
  // record is logged at once and no task is started.
  if (!ReadStored(carController, *c, saveName, *loaded)) return;
  const std::string name = CarName(carController);
  // The pool hop hands the record over; everything that touches the car waits for the main loop.
  engine::Task task =
      engine::ThreadPool::Shared().Run([](engine::CancellationToken) {}, c->cancellationTokenSource.Token());
  c->Await(task, [c, loaded, task, name] {
    if (task.IsCanceled()) return;
    // The car may have changed while the hop ran.
    if (std::string why = Mismatch(*loaded, *c); !why.empty()) {
      engine::Log::Error("Damage data doesn't fit the vehicle named: {}! {}", name, why);
      return;
    }
    // The callback runs once, so the record can be moved out of the shared pointer. Adopt must
    // come before CheckDamage, which works on the arrays and flags it sets.
    Adopt(*c, std::move(*loaded));
    c->CheckDamage();
    engine::Log::Info("Damage data loaded on vehicle named: {}", name);
  });
}

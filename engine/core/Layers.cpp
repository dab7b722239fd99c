/*
 * Holds one process-wide table of 32 layer names and a list of tags, guarded by a single mutex.
 * Lookups and changes each lock it for their own short step, and LoadTable feeds a JSON file
 * through Define and DefineTag, so file entries obey the same rules as calls from code. The mutex
 * is not recursive: a function holding it must not call another that locks.
 */
#include "engine/core/Layers.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct LayerTable {
  std::mutex mutex;
  std::array<std::string, 32> names;
  std::vector<std::string> tags;
  LayerTable() { Reset(); }
  void Reset() {
    names = {};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    tags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
  }
};

LayerTable& Table() {
  static LayerTable t;
  return t;
}

// These are the indices Reset names, so Define cannot rename them; index 3 stays open.
bool Reserved(int layer) { return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5; }

}  // namespace

// Unnamed layers are skipped, so an empty name gives -1 instead of the first free slot. If two
// layers share a name, the lower index wins.
int LayerMask::NameToLayer(std::string_view name) {
  std::lock_guard lock(Table().mutex);
  for (int i = 0; i < 32; ++i)
    if (!Table().names[static_cast<size_t>(i)].empty() && Table().names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

// Returns a copy, since the table entry may change once the lock is released.
std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer > 31) return {};
  std::lock_guard lock(Table().mutex);
  return Table().names[static_cast<size_t>(layer)];
}

// Takes no lock itself because NameToLayer locks for each name. Unknown names add no bit: with the
// default names, "Water" and "UI" give 16 | 32 = 48.
LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t v = 0;
  for (std::string_view n : names) {
    int l = NameToLayer(n);
    if (l >= 0) v |= 1u << l;
  }
  return {v};
}

bool Layers::Define(int layer, std::string name) {
  if (layer < 0 || layer > 31 || Reserved(layer)) {
    Log::Error("Layer {} cannot be named \"{}\": it is reserved or outside 0..31", layer, name);
    return false;
  }
  std::lock_guard lock(Table().mutex);
  Table().names[static_cast<size_t>(layer)] = std::move(name);
  return true;
}

void Layers::ResetToDefaults() {
  std::lock_guard lock(Table().mutex);
  Table().Reset();
}

bool Layers::IsTagDefined(std::string_view tag) {
  std::lock_guard lock(Table().mutex);
  return std::find(Table().tags.begin(), Table().tags.end(), tag) != Table().tags.end();
}

void Layers::DefineTag(std::string tag) {
  std::lock_guard lock(Table().mutex);
  if (std::find(Table().tags.begin(), Table().tags.end(), tag) == Table().tags.end())
    Table().tags.push_back(std::move(tag));
}

// Adds to the current table without resetting it. False means the file could not be read or its
// root is not an object; a bad entry is logged and skipped, and the result is still true.
bool Layers::LoadTable(const std::string& path) {
  Json j;
  if (!Assets::ReadJsonFile(path, j)) return false;
  if (!j.is_object()) {
    Log::Error("{}: expected an object with \"layers\" and \"tags\"", path);
    return false;
  }
  if (auto it = j.find("layers"); it != j.end()) {
    if (!it->is_object()) {
      Log::Error("{}: \"layers\" must map layer indices to names, found {}", path, it->type_name());
    } else {
      for (auto e = it->begin(); e != it->end(); ++e) {
        // The whole key must be the index: "3x" is no layer 3.
        int index = -1;
        const std::string& key = e.key();
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
        if (ec != std::errc() || end != key.data() + key.size()) index = -1;
        if (!e.value().is_string() || index < 0) {
          Log::Error("{}: layer entry \"{}\" must map an index to a name, found {}", path, key, e.value().type_name());
          continue;
        }
        // An index such as 40 parses correctly and gets this far, then Define refuses and logs it,
        // as it does for reserved layers.
        Define(index, e.value().get<std::string>());
      }
    }
  }
  if (auto it = j.find("tags"); it != j.end()) {
    if (!it->is_array()) {
      Log::Error("{}: \"tags\" must be a list of names, found {}", path, it->type_name());
    } else {
      for (size_t i = 0; i < it->size(); ++i) {
        const Json& t = (*it)[i];
        if (t.is_string()) DefineTag(t.get<std::string>());
        else
          Log::Error("{}: tags[{}] must be a name, found {}", path, i, t.type_name());
      }
    }
  }
  return true;
}

}  // namespace engine

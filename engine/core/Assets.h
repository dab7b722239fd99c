#pragma once
// Assets by name: loaders per type, a cache, object templates and settings records by type name.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Object.h"
#include "engine/core/Serialization.h"

namespace engine {

// Base of loadable data: settings records, templates, meshes, clips, sprites, materials...
class Asset : public Object {
 public:
  CD_TYPE_ROOT(Asset)
  ~Asset() override = default;
};

// A hierarchy stored as JSON that Instantiate builds into live objects.
class ObjectTemplate : public Asset {
 public:
  CD_TYPE(ObjectTemplate, Asset)
  Json root;         // one object record
  std::string file;  // for log lines
};

class Assets {
 public:
  // The folder that holds settings/, scenes/, templates/ ...
  static void SetRoot(std::string path);
  static const std::string& Root();
  static std::string PathOf(std::string_view relative);
  // Whether `name` is a relative name inside the assets folder (no absolute path, no "..").
  static bool IsSafeName(std::string_view name);

  using Loader = std::function<std::shared_ptr<Asset>(std::string_view name)>;
  // Loaders for a type; the newest registration wins.
  static void RegisterLoader(std::type_index type, Loader loader);
  template <class T>
  static void RegisterLoader(std::function<std::shared_ptr<T>(std::string_view)> fn) {
    RegisterLoader(typeid(T), [fn](std::string_view n) -> std::shared_ptr<Asset> { return fn(n); });
  }
  // Makes an asset made in code loadable by name.
  static void Add(std::type_index type, std::string name, std::shared_ptr<Asset> asset);
  template <class T>
  static void Add(std::string name, std::shared_ptr<T> asset) {
    asset->SetName(name);
    Add(typeid(T), std::move(name), std::move(asset));
  }

  // Loads by name, cached; a missing asset logs one line and yields nullptr.
  // `referrer` names the file and field that asked, for the line about a missing asset.
  template <class T>
  static std::shared_ptr<T> Load(std::string_view name, std::string_view referrer = {}) {
    return std::dynamic_pointer_cast<T>(LoadAny(typeid(T), name, referrer));
  }
  static std::shared_ptr<Asset> LoadAny(std::type_index type, std::string_view name, std::string_view referrer = {});

  // Settings record `T` from settings/<TypeName>.json; a missing one yields nullptr and is looked for
  // again on the next call. A missing or broken file is reported once per run; a broken one is read
  // again only after it changed.
  template <class T>
  static std::shared_ptr<T> Settings() {
    return std::dynamic_pointer_cast<T>(LoadSettings(typeid(T), T::StaticTypeName()));
  }
  static std::shared_ptr<Asset> LoadSettings(std::type_index type, std::string_view typeName);
  static std::shared_ptr<ObjectTemplate> Template(std::string_view name) { return Load<ObjectTemplate>(name); }

  // Reads a JSON file through ParseJsonFile (nesting bounded); on failure logs the file and the parse
  // error and returns false.
  static bool ReadJsonFile(const std::string& path, Json& out);

  // Reads a file that must hold one JSON object: false without a line when the file is missing (the asset
  // cache reports that once), false with a line naming the file when it is not a JSON object. `ctx` is
  // left naming the file and `name`, for the caller's own field errors.
  static bool ReadObjectFile(const std::string& path, std::string_view name, const char* what, Json& out,
                             SerialContext& ctx);

  // Forgets every cached asset (tests, scene reloads of data).
  static void ClearCache();

 private:
  static std::shared_ptr<Asset> Cached(std::type_index type, std::string_view name);
};

// Designer fields that hold an asset by name: null or "" is none, a name loads through Assets (a missing
// asset logs its own line and reads as none). An asset type opts in with
//   template <> struct engine::FieldIO<std::shared_ptr<MyAsset>> : engine::AssetNameFieldIO<MyAsset> {};
template <class T>
struct AssetNameFieldIO {
  static bool Read(const Json& j, std::shared_ptr<T>& v, SerialContext& c) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
      v.reset();
      return true;
    }
    if (!j.is_string()) {
      c.Error(std::string("expected an asset name, found ") + j.type_name());
      return false;
    }
    v = Assets::Load<T>(j.get<std::string>(), c.Where());
    return v != nullptr;  // a missing asset has logged its line, naming this field
  }
  static Json Write(const std::shared_ptr<T>& v, SerialContext&) { return v ? Json(v->name()) : Json(nullptr); }
};

// Reads a registered record type from JSON fields into a new instance (settings, records by type name).
std::shared_ptr<Asset> ReadRecord(std::string_view typeName, const Json& json, const std::string& file);

}  // namespace engine

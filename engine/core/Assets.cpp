/*
 * Finds, loads and caches assets by type and name, all in one process-wide state behind one mutex.
 * LoadAny tries the cache, then the template reader or the loader registered for the type, and
 * caches what it gets. LoadSettings does the same for records under settings/, which ReadRecord
 * builds through the type registry and fills field by field. Failed loads are not cached but are
 * remembered, so that repeated requests do not flood the log.
 */
#include "engine/core/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct AssetState {
  // Recursive because LoadAny and LoadSettings hold it while they call PathOf, which locks it
  // again through Root, and because a loader may ask for further assets on the same thread.
  std::recursive_mutex mutex;
  std::string root;
  std::map<std::type_index, Assets::Loader> loaders;
  // Keyed by the requested type as well as the name, so one name can serve several types.
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
  // (type, name, referring place) of missing assets already reported.
  std::set<std::tuple<std::type_index, std::string, std::string>> reportedMissing;
  // Settings files already reported, and the state of broken ones when they were read, so a broken file
  // is read again only once it changed.
  std::set<std::string> reportedSettings;
  std::map<std::string, std::pair<std::filesystem::file_time_type, std::uintmax_t>> brokenSettings;
};

AssetState& State() {
  // Built on the first call, so code that runs during static initialisation can use it whatever
  // the order of the source files.
  static AssetState s;
  return s;
}

std::string DefaultRoot() {
  // A non-empty environment variable wins over the source folder set at build time; the last
  // resort is relative to the working directory.
  if (const char* env = std::getenv("CITYDRIVE_ASSETS_DIR"); env && *env) return env;
#ifdef CITYDRIVE_SOURCE_DIR
  return std::string(CITYDRIVE_SOURCE_DIR) + "/assets";
#else
  return "assets";
#endif
}

// Asset names are relative names inside the assets folder: no absolute paths, no climbing out.
bool SafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  // The <= lets the loop see the empty part after a trailing slash: for "ui/" start reaches 3, the
  // size, and the name is refused, while "ui/menu" passes.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    std::string_view part = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part == ".." || part.empty()) return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

std::shared_ptr<Asset> LoadTemplateFile(std::string_view name) {
  // Object templates live in templates/; UI layouts ("ui/<name>") and other hierarchies may sit in their
  // own folder of the assets.
  std::string path = Assets::PathOf("templates/" + std::string(name) + ".json");
  std::error_code ec;
  // When neither file exists, path still names the one in templates/, and that is the path the
  // read below is given.
  if (!std::filesystem::exists(path, ec)) {
    std::string direct = Assets::PathOf(std::string(name) + ".json");
    if (std::filesystem::exists(direct, ec)) path = direct;
  }
  Json j;
  if (!Assets::ReadJsonFile(path, j)) return nullptr;
  if (!j.is_object()) {
    Log::Error("{}: a template must hold one object record", path);
    return nullptr;
  }
  auto t = std::make_shared<ObjectTemplate>();
  // The record is either the value under "root" or, without that key, the whole object.
  if (auto it = j.find("root"); it != j.end()) t->root = std::move(*it);
  else
    t->root = std::move(j);
  t->file = path;
  return t;
}

}  // namespace

CD_REGISTER(engine::Asset)
CD_REGISTER(engine::ObjectTemplate)

void Assets::SetRoot(std::string path) {
  // Assets already cached stay as they are; only paths built later use the new root.
  std::lock_guard lock(State().mutex);
  State().root = std::move(path);
}

const std::string& Assets::Root() {
  std::lock_guard lock(State().mutex);
  // Settled on first use, and again after SetRoot was given an empty path.
  if (State().root.empty()) State().root = DefaultRoot();
  return State().root;
}

std::string Assets::PathOf(std::string_view relative) { return Root() + "/" + std::string(relative); }

bool Assets::IsSafeName(std::string_view name) { return SafeName(name); }

void Assets::RegisterLoader(std::type_index type, Loader loader) {
  std::lock_guard lock(State().mutex);
  State().loaders[type] = std::move(loader);
}

void Assets::Add(std::type_index type, std::string name, std::shared_ptr<Asset> asset) {
  // Replaces an entry with the same type and name; whoever holds the old asset keeps it alive
  // through their own pointer.
  std::lock_guard lock(State().mutex);
  State().cache[{type, std::move(name)}] = std::move(asset);
}

std::shared_ptr<Asset> Assets::Cached(std::type_index type, std::string_view name) {
  // Takes no lock itself; LoadAny and LoadSettings call it with the mutex held.
  auto& c = State().cache;
  auto it = c.find({type, std::string(name)});
  return it == c.end() ? nullptr : it->second;
}

std::shared_ptr<Asset> Assets::LoadAny(std::type_index type, std::string_view name, std::string_view referrer) {
  std::lock_guard lock(State().mutex);
  // The cache is asked before the name is checked, so an asset put in by Add may have a name that
  // would be refused as a path.
  if (auto hit = Cached(type, name)) return hit;
  // Made-in-code assets of derived types are found under their own type too.
  for (auto& [key, asset] : State().cache)
    if (key.second == name && asset && std::type_index(typeid(*asset)) == type) return asset;
  if (!SafeName(name)) {
    Log::Error("Asset name \"{}\" is not a relative name inside the assets folder", name);
    return nullptr;
  }
  std::shared_ptr<Asset> asset;
  if (type == typeid(ObjectTemplate)) {
    asset = LoadTemplateFile(name);
  } else {
    auto it = State().loaders.find(type);
    if (it == State().loaders.end()) {
      Log::Error("No loader for assets of this type (asked for \"{}\")", name);
      return nullptr;
    }
    asset = it->second(name);
  }
  if (!asset) {
    // Once per place that asks, so every referring field is named but a template copied often is not.
    if (State().reportedMissing.emplace(type, std::string(name), std::string(referrer)).second) {
      if (referrer.empty()) Log::Error("Asset \"{}\" could not be loaded", name);
      else
        Log::Error("Asset \"{}\" could not be loaded (asked for by {})", name, referrer);
    }
    // Nothing is cached here, so the next request tries the load again.
    return nullptr;
  }
  // A name set by the loader is kept.
  if (asset->name().empty()) asset->SetName(std::string(name));
  State().cache[{type, std::string(name)}] = asset;
  return asset;
}

std::shared_ptr<Asset> ReadRecord(std::string_view typeName, const Json& json, const std::string& file) {
  const TypeInfo* info = TypeRegistry::Get().Find(typeName);
  if (!info || !info->create) {
    Log::Error("{}: unknown record type \"{}\"", file, typeName);
    return nullptr;
  }
  std::unique_ptr<Object> obj = info->create();
  // If the cast fails, obj still owns the object and frees it; ownership moves on only at the
  // release below.
  auto* asset = dynamic_cast<Asset*>(obj.get());
  if (!asset) {
    Log::Error("{}: type \"{}\" is not a record", file, typeName);
    return nullptr;
  }
  obj.release();
  std::shared_ptr<Asset> out(asset);
  out->SetName(std::string(typeName));
  SerialContext ctx;
  ctx.file = file;
  ctx.path.push_back(std::string(typeName));
  if (!json.is_object()) {
    ctx.Error("a record file must hold a JSON object");
    // The caller gets the record as it was created, with no field read, rather than null.
    return out;
  }
  Json& j = const_cast<Json&>(json);
  FieldVisitor v(FieldVisitor::Mode::Read, j, ctx);
  out->VisitFields(v);
  ctx.RunDeferred();
  return out;
}

std::shared_ptr<Asset> Assets::LoadSettings(std::type_index type, std::string_view typeName) {
  std::lock_guard lock(State().mutex);
  if (auto hit = Cached(type, typeName)) return hit;
  std::string path = PathOf("settings/" + std::string(typeName) + ".json");
  AssetState& st = State();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    // Looked for again on the next call, but said once.
    if (st.reportedSettings.insert(path).second) Log::Warning("Settings record {} was not found at {}", typeName, path);
    return nullptr;
  }
  // Taken before the parse, so a file saved while it is being read no longer matches the stamp
  // kept for it and is read again on the next call.
  auto stamp = std::make_pair(std::filesystem::last_write_time(path, ec), std::filesystem::file_size(path, ec));
  if (auto broken = st.brokenSettings.find(path); broken != st.brokenSettings.end() && broken->second == stamp)
    return nullptr;
  Json j;
  std::string error;
  if (!TryParseJsonFile(path, j, error)) {
    if (st.reportedSettings.insert(path).second) Log::Error("{}: {}", path, error);
    st.brokenSettings[path] = stamp;
    return nullptr;
  }
  st.brokenSettings.erase(path);
  auto rec = ReadRecord(typeName, j, path);
  if (rec) st.cache[{type, std::string(typeName)}] = rec;
  return rec;
}

bool Assets::ReadJsonFile(const std::string& path, Json& out) { return ParseJsonFile(path, out); }

bool Assets::ReadObjectFile(const std::string& path, std::string_view name, const char* what, Json& out,
                            SerialContext& ctx) {
  // A file that is not there returns false with no message from here, and ctx is touched only
  // after the JSON was read. The word in `what` goes into the error, so "scene" gives "a scene
  // file must hold a JSON object".
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  if (!ReadJsonFile(path, out)) return false;
  ctx.file = path;
  ctx.path.push_back(std::string(name));
  if (!out.is_object()) {
    ctx.Error(std::string("a ") + what + " file must hold a JSON object");
    return false;
  }
  return true;
}

void Assets::ClearCache() {
  // The root and the loaders stay. With the reports gone, a problem that persists is logged again,
  // and a broken settings file is parsed again even if it has not changed.
  std::lock_guard lock(State().mutex);
  State().cache.clear();
  State().reportedMissing.clear();
  State().reportedSettings.clear();
  State().brokenSettings.clear();
}

}  // namespace engine

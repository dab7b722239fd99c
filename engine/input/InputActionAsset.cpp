/*
 * Builds a set of action maps from JSON, writes it back, and keeps binding overrides as a separate
 * JSON text. Loading by name and loading from text both end in FromJson, which adds maps, actions
 * and bindings in file order and gives up at the first structural error. Lookup goes from map to
 * action to binding id, and loading overrides relies on it. Code that changes overrides here also
 * zeroes the action's resolvedGeneration_, then raises BoundControlsChanged once at the end. The
 * loader must be registered before Assets::Load runs, so both callers of it go through
 * EnsureLoader first.
 */
#include "engine/input/InputActionAsset.h"
#include "engine/core/JsonParse.h"

#include <cctype>
#include <mutex>
#include <set>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {
// Points into the Json itself, so the result is valid only while that Json lives unchanged. A key
// holding another type counts as missing: {"id": 5} gives null.
const std::string* Str(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}
// The fallback covers a missing or non-string key only; an empty string in the file is kept as it
// is.
std::string StrOr(const Json& j, const char* key, std::string fallback = "") {
  const std::string* s = Str(j, key);
  return s ? *s : fallback;
}

void EnsureLoader() {
  static std::once_flag once;
  // Runs once per process however many threads or calls arrive, so the loader is registered a
  // single time.
  std::call_once(once, [] {
    Assets::RegisterLoader<InputActionAsset>([](std::string_view name) -> std::shared_ptr<InputActionAsset> {
      std::string file = Assets::PathOf("input/" + std::string(name) + ".json");
      Json j;
      if (!Assets::ReadJsonFile(file, j)) return nullptr;
      // The path goes along for log lines, and becomes the asset's name when the JSON has none.
      return InputActionAsset::FromJson(j, file);
    });
  });
}
}  // namespace

InputActionAsset::~InputActionAsset() = default;

std::shared_ptr<InputActionAsset> InputActionAsset::Load(std::string_view name) {
  EnsureLoader();
  return Assets::Load<InputActionAsset>(name);
}

std::shared_ptr<InputActionAsset> InputActionAsset::FromJsonText(std::string_view text, const std::string& file) {
  Json j;
  std::string error;
  if (!TryParseJson(text, j, error)) {
    Log::Error("{}: input actions are not valid JSON", file.empty() ? "input actions" : file);
    return nullptr;
  }
  return FromJson(j, file);
}

std::shared_ptr<InputActionAsset> InputActionAsset::FromJson(const Json& j, const std::string& file) {
  const std::string where = file.empty() ? "input actions" : file;
  // Returning through this drops the last pointer to the half-built asset, so callers get a
  // complete asset or null.
  auto fail = [&](const std::string& what) {
    Log::Error("{}: {}", where, what);
    return std::shared_ptr<InputActionAsset>();
  };
  if (!j.is_object()) return fail("expected an object with \"maps\"");
  auto maps = j.find("maps");
  if (maps == j.end() || !maps->is_array()) return fail("expected a \"maps\" list");
  auto asset = std::make_shared<InputActionAsset>();
  asset->SetName(StrOr(j, "name", file));
  for (size_t mi = 0; mi < maps->size(); ++mi) {
    const Json& m = (*maps)[mi];
    if (!m.is_object() || !Str(m, "name")) return fail("map " + std::to_string(mi) + " has no name");
    InputActionMap& map = asset->AddActionMap(*Str(m, "name"));
    map.SetId(StrOr(m, "id", map.name()));
    auto actions = m.find("actions");
    // A map without "actions" is accepted and stays empty, while one whose "actions" is not a list
    // fails the whole load.
    if (actions == m.end()) continue;
    if (!actions->is_array()) return fail("map " + map.name() + ": \"actions\" is not a list");
    for (size_t ai = 0; ai < actions->size(); ++ai) {
      const Json& a = (*actions)[ai];
      if (!a.is_object() || !Str(a, "name"))
        return fail("map " + map.name() + ": action " + std::to_string(ai) + " has no name");
      std::string typeName = StrOr(a, "type", "Value");
      // Value is set beforehand, so an unknown type such as "Axis" only logs a warning and the
      // action still loads.
      InputAction::Type type = InputAction::Type::Value;
      if (typeName == "Button") type = InputAction::Type::Button;
      else if (typeName == "PassThrough")
        type = InputAction::Type::PassThrough;
      else if (typeName != "Value")
        Log::Warning("{}: action {} has unknown type \"{}\"; it reads as a value", where, *Str(a, "name"), typeName);
      InputAction& act = map.AddAction(*Str(a, "name"), type, StrOr(a, "expectedControlType"));
      // The id has to be set before the bindings are read, because default binding ids are built
      // from it. Without one in the file, Throttle in map Driving gets "Driving/Throttle".
      act.SetId(StrOr(a, "id", map.name() + "/" + act.name()));
      act.SetProcessors(StrOr(a, "processors"));
      auto bindings = a.find("bindings");
      if (bindings == a.end()) continue;
      if (!bindings->is_array()) return fail("action " + act.name() + ": \"bindings\" is not a list");
      for (const Json& b : *bindings) {
        if (!b.is_object()) return fail("action " + act.name() + ": a binding is not an object");
        // Must run right after its binding is added and before the next one, since the default id
        // uses the last position in the list. For action id "Driving/Throttle", a composite with
        // two parts gets "Driving/Throttle#0" for the head, then "#1" and "#2" for the parts. Such
        // ids change when bindings are reordered, so saved overrides keep their target only if the
        // file gives explicit ids.
        auto fill = [&](InputBinding& ib, const Json& src) {
          if (const std::string* id = Str(src, "id")) ib.id = *id;
          else
            ib.id = act.id() + "#" + std::to_string(act.bindings().size() - 1);
          ib.groups = StrOr(src, "groups");
          ib.interactions = StrOr(src, "interactions");
          ib.processors = StrOr(src, "processors");
        };
        // A "composite" key decides the form of the entry; a "path" beside it is not read.
        if (const std::string* composite = Str(b, "composite")) {
          int head = act.AddCompositeBinding(*composite, StrOr(b, "name", *composite));
          fill(const_cast<InputBinding&>(act.bindings()[static_cast<size_t>(head)]), b);
          auto parts = b.find("parts");
          if (parts == b.end() || !parts->is_array())
            return fail("action " + act.name() + ": composite without \"parts\"");
          for (const Json& p : *parts) {
            if (!p.is_object() || !Str(p, "name") || !Str(p, "path"))
              return fail("action " + act.name() + ": a composite part needs a name and a path");
            InputBinding& part = act.AddCompositePart(*Str(p, "name"), *Str(p, "path"));
            fill(part, p);
          }
        } else {
          if (!Str(b, "path")) return fail("action " + act.name() + ": a binding has no path");
          InputBinding& ib = act.AddBinding(*Str(b, "path"));
          fill(ib, b);
        }
      }
    }
  }
  // Stored overrides name bindings by id, so ids must be unique.
  std::set<std::string> ids;
  for (const auto& m : asset->maps_)
    for (const auto& a : m->actions())
      for (const auto& b : a->bindings())
        if (!ids.insert(b.id).second)
          Log::Warning("{}: binding id \"{}\" is used twice; overrides reach the first", where, b.id);
  return asset;
}

// Writes each binding's own path and never its overrides, which travel separately through
// SaveBindingOverridesAsJson.
Json InputActionAsset::ToJson() const {
  Json out = Json::object();
  out["name"] = name();
  Json maps = Json::array();
  for (const auto& m : maps_) {
    Json jm = {{"name", m->name()}, {"id", m->id()}};
    Json actions = Json::array();
    for (const auto& a : m->actions()) {
      const char* type = a->type() == InputAction::Type::Button        ? "Button"
                         : a->type() == InputAction::Type::PassThrough ? "PassThrough"
                                                                       : "Value";
      Json ja = {{"name", a->name()},
                 {"type", type},
                 {"expectedControlType", a->expectedControlType()},
                 {"id", a->id()},
                 {"processors", a->processors()}};
      Json bindings = Json::array();
      const auto& bs = a->bindings();
      for (size_t i = 0; i < bs.size(); ++i) {
        const InputBinding& b = bs[i];
        // Parts are written inside their head's entry, so the outer loop passes over them. For
        // head, negative, positive, plain: i=0 gathers k=1 and 2 and stops at 3, i=1 and 2 are
        // skipped, and i=3 is written by itself.
        if (b.isPartOfComposite) continue;
        Json jb = {{"id", b.id}, {"groups", b.groups}, {"interactions", b.interactions}, {"processors", b.processors}};
        if (b.isComposite) {
          jb["composite"] = b.path;
          jb["name"] = b.name;
          Json parts = Json::array();
          for (size_t k = i + 1; k < bs.size() && bs[k].isPartOfComposite; ++k)
            parts.push_back({{"name", bs[k].name},
                             {"path", bs[k].path},
                             {"id", bs[k].id},
                             {"groups", bs[k].groups},
                             {"processors", bs[k].processors}});
          jb["parts"] = parts;
        } else {
          jb["path"] = b.path;
        }
        bindings.push_back(jb);
      }
      ja["bindings"] = bindings;
      actions.push_back(ja);
    }
    jm["actions"] = actions;
    maps.push_back(jm);
  }
  out["maps"] = maps;
  return out;
}

InputActionMap* InputActionAsset::map(int index) const {
  // The range is tested before the cast, since -1 as size_t would be a huge index.
  if (index < 0 || index >= static_cast<int>(maps_.size())) {
    Log::Error("input actions {}: no map at position {} ({} maps)", name(), index, maps_.size());
    return nullptr;
  }
  return maps_[static_cast<size_t>(index)].get();
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId) const {
  for (const auto& m : maps_) {
    const std::string& n = m->name();
    // Sizes are compared first because std::equal reads as many characters from nameOrId as the
    // map name has. The casts to unsigned char are needed because std::tolower is undefined for
    // negative values. Ids, unlike names, must match exactly.
    bool same = n.size() == nameOrId.size() && std::equal(n.begin(), n.end(), nameOrId.begin(), [](char a, char b) {
                  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                });
    if (same || m->id() == nameOrId) return m.get();
  }
  return nullptr;
}

// "Driving/Throttle" splits at the first slash into map and action. If that finds nothing, the
// whole text is tried as an action name or id in each map, which also finds ids that contain a
// slash themselves.
InputAction* InputActionAsset::FindAction(std::string_view nameOrId) const {
  size_t slash = nameOrId.find('/');
  if (slash != std::string_view::npos) {
    if (InputActionMap* m = FindActionMap(nameOrId.substr(0, slash)))
      if (InputAction* a = m->FindAction(nameOrId.substr(slash + 1))) return a;
  }
  for (const auto& m : maps_)
    if (InputAction* a = m->FindAction(nameOrId)) return a;
  return nullptr;
}

InputActionMap& InputActionAsset::AddActionMap(std::string name) {
  // Each map is allocated separately, so references and pointers to it survive growth of the
  // vector. The map's asset_ is a plain back pointer and owns nothing.
  maps_.push_back(std::make_unique<InputActionMap>(std::move(name)));
  maps_.back()->asset_ = this;
  return *maps_.back();
}

void InputActionAsset::Enable() {
  for (auto& m : maps_) m->Enable();
}
void InputActionAsset::Disable() {
  for (auto& m : maps_) m->Disable();
}
bool InputActionAsset::enabled() const {
  for (const auto& m : maps_)
    if (m->enabled()) return true;
  return false;
}

std::string InputActionAsset::SaveBindingOverridesAsJson() const {
  Json list = Json::array();
  for (const auto& m : maps_)
    for (const auto& a : m->actions())
      for (const auto& b : a->bindings()) {
        if (!b.hasOverrides()) continue;
        // "path" is empty when only interactions or processors are overridden; loading accepts
        // that form.
        list.push_back({{"action", m->name() + "/" + a->name()},
                        {"id", b.id},
                        {"path", b.overridePath},
                        {"interactions", b.overrideInteractions},
                        {"processors", b.overrideProcessors}});
      }
  Json out = {{"bindings", list}};
  return out.dump();
}

void InputActionAsset::RemoveAllBindingOverrides() {
  bool any = false;
  for (auto& m : maps_)
    for (auto& a : m->actions_)
      for (auto& b : a->bindings_) {
        if (!b.hasOverrides()) continue;
        any = true;
        b.overridePath.clear();
        b.overrideInteractions.clear();
        b.overrideProcessors.clear();
        a->resolvedGeneration_ = 0;
      }
  // One event covers the whole asset, and none is raised when there was nothing to remove.
  if (any) InputSystem::onActionChange().Raise(*this, InputActionChange::BoundControlsChanged);
}

// Works in two passes: the first only checks the shape of the entries, the second applies them.
// Entries that then turn out to match nothing are skipped one by one and the result is still true.
bool InputActionAsset::LoadBindingOverridesFromJson(std::string_view text, bool removeExisting) {
  Json j;
  std::string error;
  const bool parsed = TryParseJson(text, j, error);
  auto list = j.is_object() ? j.find("bindings") : j.end();
  if (!parsed || !j.is_object() || list == j.end() || !list->is_array()) {
    Log::Error(
        "input actions {}: binding overrides are not valid (expected {{\"bindings\": [...]}}); nothing was changed",
        name());
    return false;
  }
  // Validate every entry before touching the asset, so a bad text changes nothing.
  for (const Json& e : *list)
    if (!e.is_object() || !Str(e, "id")) {
      Log::Error("input actions {}: a binding override has no binding id; nothing was changed", name());
      return false;
    }
  // Without removal, overrides on bindings the text does not mention stay in force.
  if (removeExisting) {
    for (auto& m : maps_)
      for (auto& a : m->actions_)
        for (auto& b : a->bindings_) {
          b.overridePath.clear();
          b.overrideInteractions.clear();
          b.overrideProcessors.clear();
          a->resolvedGeneration_ = 0;
        }
  }
  for (const Json& e : *list) {
    const std::string& id = *Str(e, "id");
    std::string actionName = StrOr(e, "action");
    InputAction* action = actionName.empty() ? nullptr : FindAction(actionName);
    int index = action ? action->GetBindingIndex(id) : -1;
    // Also reached when the named action exists but does not hold this id. The scan keeps the
    // first match in map and action order.
    if (index < 0) {
      // The action may have been renamed; the binding id still finds it.
      action = nullptr;
      for (auto& m : maps_)
        for (auto& a : m->actions_)
          if (!action && a->GetBindingIndex(id) >= 0) action = a.get(), index = a->GetBindingIndex(id);
    }
    if (!action) {
      Log::Warning("input actions {}: binding override for \"{}\" names no binding with id \"{}\"; skipped", name(),
                   actionName, id);
      continue;
    }
    InputBinding& b = action->bindings_[static_cast<size_t>(index)];
    std::string path = StrOr(e, "path");
    // An empty path skips this step and leaves any path override already there, so just the other
    // two fields are set. A refused path skips the entire entry, including its interactions and
    // processors.
    if (!path.empty() && !action->ApplyOverrideQuiet(index, path)) continue;
    // Keys missing from the entry clear the earlier value, since StrOr then gives an empty string.
    b.overrideInteractions = StrOr(e, "interactions");
    b.overrideProcessors = StrOr(e, "processors");
    action->resolvedGeneration_ = 0;
  }
  // Raised after the last entry, so listeners see the final bindings, and raised even if every
  // entry was skipped.
  InputSystem::onActionChange().Raise(*this, InputActionChange::BoundControlsChanged);
  return true;
}

bool FieldIO<std::shared_ptr<InputActionAsset>>::Read(const Json& j, std::shared_ptr<InputActionAsset>& v,
                                                      SerialContext& c) {
  // Null and an empty string both mean no asset and count as a successful read.
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    v.reset();
    return true;
  }
  if (!j.is_string()) {
    c.Error(std::string("expected an input actions asset name, found ") + j.type_name());
    return false;
  }
  EnsureLoader();
  // A name that cannot be loaded leaves v null and still returns true; false is kept for a value
  // of the wrong JSON type.
  v = Assets::Load<InputActionAsset>(j.get<std::string>());
  return true;
}

}  // namespace engine

CD_REGISTER(engine::InputActionAsset)

/*
 * Builds scene object trees from JSON records, writes them back, and translates references between
 * objects to and from text. Reading recurses through header, components and children; a record
 * placing a template builds the template's tree first and then applies its own keys on top. One
 * budget runs through the whole recursion, and exceeding it discards the entire hierarchy.
 * Reference reads wait in the context: a template's are run as soon as its tree stands, while the
 * outer ones are left for the caller of Read.
 */
#include "engine/core/ObjectIO.h"

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine::ObjectIO {
namespace {

// A template placing templates twice at each of its 64 allowed levels would ask for 2^64 objects.
constexpr size_t kMaxObjectsPerRead = 65536;

// What one Read (one template instantiation, or one root record of a scene) has built so far.
struct ReadBudget {
  size_t objects = 0;
  // Once set it stays set, so each level of the recursion unwinds with null.
  bool exhausted = false;
  std::vector<std::string> templates;  // files (or names) of the templates being read, outermost first
};

// The file comes first because Read seeds the list with ctx.file; both must have the same form for
// a self-inclusion to be noticed.
std::string TemplateKey(const ObjectTemplate& t) { return t.file.empty() ? t.name() : t.file; }

// A missing key or a failed read leaves the current value. On a template instance that is the
// template's own: a record with only "position" moves the instance and keeps its rotation and
// scale.
void ReadPose(const Json& rec, SceneObject& obj, SerialContext& ctx) {
  Transform& t = obj.transform();
  if (auto it = rec.find("position"); it != rec.end()) {
    Vector3 p;
    ctx.path.emplace_back("position");
    if (FieldIO<Vector3>::Read(*it, p, ctx)) t.SetLocalPosition(p);
    ctx.path.pop_back();
  }
  if (auto it = rec.find("rotation"); it != rec.end()) {
    Quaternion q;
    ctx.path.emplace_back("rotation");
    if (FieldIO<Quaternion>::Read(*it, q, ctx)) t.SetLocalRotation(q);
    ctx.path.pop_back();
  }
  if (auto it = rec.find("scale"); it != rec.end()) {
    Vector3 s;
    ctx.path.emplace_back("scale");
    if (FieldIO<Vector3>::Read(*it, s, ctx)) t.SetLocalScale(s);
    ctx.path.pop_back();
  }
}

void ReadHeader(const Json& rec, SceneObject& obj, SerialContext& ctx) {
  if (auto it = rec.find("name"); it != rec.end() && it->is_string()) obj.SetName(it->get<std::string>());
  if (auto it = rec.find("tag"); it != rec.end()) {
    if (it->is_string()) obj.SetTag(it->get<std::string>());
    else
      ctx.Error("\"tag\" must be text");
  }
  if (auto it = rec.find("layer"); it != rec.end()) {
    if (it->is_number()) {
      ctx.path.emplace_back("layer");
      uint8_t layer = 0;
      if (detail::ReadInteger(*it, layer, ctx)) {
        // A value that fits the byte can still be too large: 31 is set, 40 is reported and the
        // object keeps the layer it had.
        if (layer > 31) ctx.Error("layer " + std::to_string(layer) + " is outside 0..31");
        else
          obj.SetLayer(layer);
      }
      ctx.path.pop_back();
    } else if (it->is_string()) {
      int l = LayerMask::NameToLayer(it->get<std::string>());
      if (l < 0) ctx.Error("unknown layer \"" + it->get<std::string>() + "\"");
      else
        obj.SetLayer(l);
    } else {
      ctx.Error("\"layer\" must be a number or a layer name");
    }
  }
  if (auto it = rec.find("active"); it != rec.end()) {
    if (it->is_boolean()) obj.SetActive(it->get<bool>());
    else
      ctx.Error("\"active\" must be true or false");
  }
  ReadPose(rec, obj, ctx);
}

std::unique_ptr<SceneObject> ReadRecord(const Json& rec, SerialContext& ctx, int depth, ReadBudget& budget);

// A bad record is reported and skipped, and the ones after it are still read. Without
// overrideExisting, each record asks for a new component, except Transform, which the object
// already has.
void ReadComponents(const Json& rec, SceneObject& obj, SerialContext& ctx, bool overrideExisting = false) {
  auto it = rec.find("components");
  if (it == rec.end()) return;
  if (!it->is_array()) {
    ctx.Error("\"components\" must be a list");
    return;
  }
  for (const Json& c : *it) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      ctx.Error("a component record needs a \"type\" name");
      continue;
    }
    std::string type = c["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    if (!info || !info->create) {
      ctx.Error("unknown component type \"" + type + "\"");
      continue;
    }
    Component* comp = nullptr;
    if (type == "Transform") {
      comp = &obj.transform();
    } else if (overrideExisting) {
      // On a template instance a record for a type the template has already sets that component's fields.
      for (const auto& existing : obj.components())
        if (existing->TypeName() == type) {
          // The first component with exactly this type name takes the record; a derived type does
          // not match, so one is added instead.
          comp = existing.get();
          break;
        }
      if (!comp) comp = obj.AddComponentByName(type);
      if (!comp) continue;
    } else {
      comp = obj.AddComponentByName(type);
      if (!comp) continue;
    }
    ctx.path.push_back(type);
    ReadComponentFields(*comp, c, ctx);
    ctx.path.pop_back();
  }
}

void ReadChildren(const Json& rec, SceneObject& obj, SerialContext& ctx, int depth, ReadBudget& budget) {
  auto it = rec.find("children");
  if (it == rec.end()) return;
  if (!it->is_array()) {
    ctx.Error("\"children\" must be a list");
    return;
  }
  for (const Json& ch : *it) {
    if (budget.exhausted) return;
    auto child = ReadRecord(ch, ctx, depth + 1, budget);
    // A child whose record failed is null and is left out, while its siblings stay. On a template
    // instance these children join those the template brought.
    if (child) obj.AdoptChild(std::move(child));
  }
}

// Returns null for a malformed or too deeply nested record, for a template that is missing or
// includes itself, and once the budget is spent. Every exit after the name is pushed must pop it,
// or later errors would carry a wrong path.
std::unique_ptr<SceneObject> ReadRecord(const Json& rec, SerialContext& ctx, int depth, ReadBudget& budget) {
  if (budget.exhausted) return nullptr;
  if (!rec.is_object()) {
    ctx.Error("an object record must be a JSON object");
    return nullptr;
  }
  // The root has depth 0, so 64 is still read and 65 is refused. Entering a template costs a level
  // just as a child does.
  if (depth > 64) {
    ctx.Error("objects are nested deeper than 64 levels");
    return nullptr;
  }
  // A record placing a template makes no object of its own: the template's root counts.
  if (!rec.contains("template") && ++budget.objects > kMaxObjectsPerRead) {
    // Object 65536 is still built; the next one sets the flag. The check at the top of ReadRecord
    // then returns before reporting again, so the error appears once.
    budget.exhausted = true;
    ctx.Error("more than " + std::to_string(kMaxObjectsPerRead) + " objects in one hierarchy; it is not built");
    return nullptr;
  }
  std::string name = rec.contains("name") && rec["name"].is_string() ? rec["name"].get<std::string>() : "GameObject";
  ctx.path.push_back(name);
  std::unique_ptr<SceneObject> obj;
  if (auto t = rec.find("template"); t != rec.end()) {
    if (!t->is_string()) {
      ctx.Error("\"template\" must be a template name");
      ctx.path.pop_back();
      return nullptr;
    }
    auto tmpl = Assets::Template(t->get<std::string>());
    if (!tmpl) {
      ctx.Error("template \"" + t->get<std::string>() + "\" was not found");
      ctx.path.pop_back();
      return nullptr;
    }
    const std::string key = TemplateKey(*tmpl);
    // The list holds only templates still being read. If A places B and B places A, it is [A, B]
    // when A comes up again, and that record is refused. Placing B twice side by side is fine,
    // since its key is popped after the first.
    if (std::find(budget.templates.begin(), budget.templates.end(), key) != budget.templates.end()) {
      ctx.Error("template \"" + t->get<std::string>() + "\" (" + key + ") includes itself; left out");
      ctx.path.pop_back();
      return nullptr;
    }
    // The template's own references resolve inside the template, in a context of their own.
    SerialContext inner;
    inner.file = tmpl->file;
    budget.templates.push_back(key);
    obj = ReadRecord(tmpl->root, inner, depth + 1, budget);
    budget.templates.pop_back();
    if (obj && !budget.exhausted) {
      SceneObject* raw = obj.get();
      std::vector<SceneObject*> roots{raw};
      inner.resolveRef = [roots](std::string_view text, std::type_index wanted) {
        return ResolvePath(text, wanted, roots, false);
      };
      // Runs before the record is applied, so the template's references see only its own names and
      // children. A child the record adds under the same name cannot capture them.
      inner.RunDeferred();
      // Held back like a plain object: what the record adds wakes once the outer references resolve.
      obj->SetStaging(true);
      ReadHeader(rec, *obj, ctx);
      ReadComponents(rec, *obj, ctx, true);
      ReadChildren(rec, *obj, ctx, depth, budget);
      obj->SetStaging(false);
    }
  } else {
    obj = std::make_unique<SceneObject>(name);
    obj->SetStaging(true);
    ReadHeader(rec, *obj, ctx);
    ReadComponents(rec, *obj, ctx);
    ReadChildren(rec, *obj, ctx, depth, budget);
    obj->SetStaging(false);
  }
  ctx.path.pop_back();
  // Dropping obj here frees the part already built, so no caller receives a truncated tree.
  if (budget.exhausted) return nullptr;
  return obj;
}

// An empty type name lets the wanted type choose: the object itself for SceneObject or Object,
// otherwise a component. A wanted type missing from the registry matches nothing, except
// Transform, which is answered directly.
Object* FindComponent(SceneObject& o, std::string_view typeName, std::type_index wanted) {
  if (typeName.empty()) {
    if (wanted == typeid(SceneObject) || wanted == typeid(Object)) return &o;
    // The first component of the wanted type (derived types count).
    const TypeInfo* w = TypeRegistry::Get().Find(wanted);
    if (wanted == typeid(Transform)) return &o.transform();
    for (const auto& c : o.components()) {
      const TypeInfo* t = TypeRegistry::Get().Find(typeid(*c));
      if (t && w && TypeRegistry::Get().IsA(*t, w->name)) return c.get();
    }
    return nullptr;
  }
  // Exact names get a pass of their own, so they win over derived types listed earlier. Asked for
  // "Base" on an object holding a Derived and then a Base, this returns the Base.
  for (const auto& c : o.components()) {
    const TypeInfo* t = TypeRegistry::Get().Find(typeid(*c));
    if (t && t->name == typeName) return c.get();
  }
  for (const auto& c : o.components()) {
    const TypeInfo* t = TypeRegistry::Get().Find(typeid(*c));
    if (t && TypeRegistry::Get().IsA(*t, typeName)) return c.get();
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<SceneObject> Read(const Json& record, SerialContext& ctx) {
  ReadBudget budget;
  // A template read on its own is the outermost ancestor of what it includes.
  if (!ctx.file.empty()) budget.templates.push_back(ctx.file);
  // The context may already hold deferred reads from earlier records. With 10 waiting before and
  // 15 after, only the last five are dropped.
  const size_t deferredBefore = ctx.deferred.size();
  auto obj = ReadRecord(record, ctx, 0, budget);
  // Reference reads deferred by a hierarchy that was thrown away point into freed objects.
  if (budget.exhausted) ctx.DropDeferredSince(deferredBefore);
  return obj;
}

void ReadComponentFields(Component& c, const Json& record, SerialContext& ctx) {
  if (auto it = record.find("enabled"); it != record.end()) {
    if (it->is_boolean()) c.SetEnabled(it->get<bool>());
    else
      ctx.Error("\"enabled\" must be true or false");
  }
  // Fields may sit in "fields" when one of them is itself called "type" or "enabled".
  const Json* fields = &record;
  // Two layouts are accepted: {"type": "Door", "speed": 2}, or {"type": "Door", "fields": {"type":
  // "sliding"}} where a field's name would clash with a record key.
  if (auto it = record.find("fields"); it != record.end()) {
    if (!it->is_object()) {
      ctx.Error(std::string("\"fields\" must be an object, found ") + it->type_name());
      return;
    }
    fields = &*it;
    for (auto k = record.begin(); k != record.end(); ++k)
      if (k.key() != "type" && k.key() != "enabled" && k.key() != "fields")
        Log::Warning("{}: key \"{}\" sits beside \"fields\" and is ignored; move it into \"fields\"", ctx.Where(),
                     k.key());
  }
  Json& j = const_cast<Json&>(*fields);
  FieldVisitor v(FieldVisitor::Mode::Read, j, ctx);
  // In the flat layout "type" and "enabled" belong to the record and must not be read as fields;
  // inside "fields" they are ordinary fields.
  v.SkipRecordKeys(fields == &record);
  c.VisitFields(v);
}

// The fields go into an object of their own first, so a clash with the record's keys shows before
// anything is merged.
Json WriteComponentFields(Component& c, SerialContext& ctx) {
  Json fields = Json::object();
  FieldVisitor v(FieldVisitor::Mode::Write, fields, ctx);
  c.VisitFields(v);
  Json o = Json::object();
  o["type"] = c.TypeName();
  o["enabled"] = c.enabled();
  // Merged flat, a field called "type" would overwrite the component's type name, and one called
  // "fields" would be taken for the wrapper when read back.
  if (fields.contains("type") || fields.contains("enabled") || fields.contains("fields")) {
    o["fields"] = std::move(fields);
  } else {
    for (auto it = fields.begin(); it != fields.end(); ++it) o[it.key()] = it.value();
  }
  return o;
}

// An untagged object or one on layer 0 omits that key. No "template" key is written, so an
// instance comes out as plain objects in full.
Json Write(const SceneObject& obj, SerialContext& ctx) {
  Json rec = Json::object();
  rec["name"] = obj.name();
  if (obj.tag() != "Untagged") rec["tag"] = obj.tag();
  if (obj.layer() != 0) rec["layer"] = obj.layer();
  rec["active"] = obj.activeSelf();
  const Transform& t = obj.transform();
  rec["position"] = FieldIO<Vector3>::Write(t.localPosition(), ctx);
  rec["rotation"] = FieldIO<Quaternion>::Write(t.localRotation(), ctx);
  rec["scale"] = FieldIO<Vector3>::Write(t.localScale(), ctx);
  Json comps = Json::array();
  for (const auto& c : obj.components()) {
    // The pose is already in the record itself, so Transform gets no component entry. Destroyed
    // components can still be in the list and are passed over, as destroyed children are below.
    if (c.get() == &obj.transform() || c->isDestroyed()) continue;
    comps.push_back(WriteComponentFields(*c, ctx));
  }
  if (!comps.empty()) rec["components"] = std::move(comps);
  Json children = Json::array();
  for (const auto& ch : obj.children())
    if (!ch->isDestroyed()) children.push_back(Write(*ch, ctx));
  if (!children.empty()) rec["children"] = std::move(children);
  return rec;
}

Object* ResolvePath(std::string_view text, std::type_index wanted, const std::vector<SceneObject*>& roots,
                    bool rootsAreNamed) {
  std::string_view path = text, type;
  // Splits at the last colon: "Car/Body:Light" gives path "Car/Body" and type "Light". Without a
  // colon the type stays empty and the wanted type decides.
  if (size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    path = text.substr(0, colon);
    type = text.substr(colon + 1);
  }
  SceneObject* target = nullptr;
  if (rootsAreNamed) {
    std::string_view first = path.substr(0, path.find('/'));
    // The size test matters for a path without a slash: for "Car", substr(4) would be past the end
    // and throw.
    std::string_view rest = path.size() > first.size() ? path.substr(first.size() + 1) : std::string_view{};
    for (SceneObject* r : roots) {
      if (r->name() != first) continue;
      target = rest.empty() ? r : r->Find(rest);
      // Roots may share a name, so a failed search moves on to the next one.
      if (target) break;
    }
  } else if (!roots.empty()) {
    // Here the path starts below the first root, whose name plays no part; an empty path or "."
    // means that root itself.
    target = (path.empty() || path == ".") ? roots.front() : roots.front()->Find(path);
  }
  if (!target) return nullptr;
  return FindComponent(*target, type, wanted);
}

// The inverse of ResolvePath. Returns an empty string for a component without an owner, for an
// object of another kind, and for anything not at or below root.
std::string PathFrom(const SceneObject& root, const Object& obj, bool includeRootName) {
  const SceneObject* so = dynamic_cast<const SceneObject*>(&obj);
  std::string type;
  if (!so) {
    const auto* c = dynamic_cast<const Component*>(&obj);
    if (!c || !c->owner()) return {};
    so = c->owner();
    type = c->TypeName();
  }
  std::vector<std::string> names;
  const SceneObject* cur = so;
  while (cur && cur != &root) {
    names.push_back(cur->name());
    cur = cur->parent();
  }
  // The walk ran off the top without meeting root, so no path from it exists.
  if (cur != &root) return {};
  std::string path = includeRootName ? root.name() : std::string();
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path += "/";
    path += *it;
  }
  // Only root itself without its name gets here empty; a Light on it becomes ".:Light".
  if (path.empty()) path = ".";
  if (!type.empty()) path += ":" + type;
  return path;
}

}  // namespace engine::ObjectIO

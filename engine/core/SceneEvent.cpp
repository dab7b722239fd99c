/*
 * Connects events to methods named in data. ReadListeners fills the list from JSON and defers the
 * check of method names until references can be resolved; InvokePersistent looks the method up on
 * the first call and caches it in the listener; WriteListeners produces the same JSON form again.
 */
#include "engine/core/SceneEvent.h"

#include "engine/core/Log.h"

namespace engine::detail {

void InvokePersistent(const PersistentListener& l, const std::any* arg) {
  Object* target = l.target.get();
  if (!target) return;  // the listener's object is gone
  // Both pointer and type are compared, since a new object of another type may sit at the old
  // address.
  if (l.resolvedFor != target || l.resolvedType != &typeid(*target)) {
    l.resolved = TypeRegistry::Get().FindMethod(typeid(*target), l.method);
    l.resolvedFor = target;
    l.resolvedType = &typeid(*target);
  }
  const auto* m = l.resolved;
  if (!m) {
    Log::Error("Event listener {}.{}: no such method", target->name(), l.method);
    return;
  }
  // An argument from data wins over the event's value: with 5 in data and 9 raised, the method
  // gets 5.
  if (!l.argument.is_null() || m->arity == 0 || !arg) {
    SerialContext ctx;
    ctx.file = "event listener " + target->name() + "." + l.method;
    m->callJson(*target, l.argument, ctx);
  } else {
    m->callAny(*target, arg);
  }
}

bool ReadListeners(const Json& j, std::vector<PersistentListener>& out, SerialContext& c) {
  if (!j.is_array()) {
    c.Error(std::string("expected a list of listeners, found ") + j.type_name());
    return false;
  }
  out.clear();
  // Sized once up front, because the deferred checks below keep pointers to the elements and
  // growth would move them.
  out.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    c.path.push_back("[" + std::to_string(i) + "]");
    if (!e.is_object() || !e.contains("target") || !e.contains("method") || !e["method"].is_string()) {
      c.Error("a listener needs \"target\" and \"method\"");
      c.path.pop_back();
      continue;
    }
    out[i].method = e["method"].get<std::string>();
    if (auto a = e.find("argument"); a != e.end()) out[i].argument = *a;
    FieldIO<Ref<Object>>::Read(e["target"], out[i].target, c);
    std::string method = out[i].method;
    std::vector<std::string> where = c.path;
    SerialContext* ctx = &c;
    PersistentListener* l = &out[i];
    c.Defer([ctx, l, method, where]() {
      Object* t = l->target.get();
      if (t && !TypeRegistry::Get().FindMethod(typeid(*t), method)) {
        // By now the context's path has moved on, so the listener's own path is put in place for
        // the message and then restored.
        auto saved = ctx->path;
        ctx->path = where;
        ctx->Error("listener method \"" + method + "\" does not exist on " + t->name());
        ctx->path = saved;
      }
    });
    c.path.pop_back();
  }
  return true;
}

Json WriteListeners(const std::vector<PersistentListener>& ls, SerialContext& c) {
  Json a = Json::array();
  for (const auto& l : ls) {
    Json e = Json::object();
    e["target"] = FieldIO<Ref<Object>>::Write(l.target, c);
    e["method"] = l.method;
    if (!l.argument.is_null()) e["argument"] = l.argument;
    a.push_back(std::move(e));
  }
  return a;
}

}  // namespace engine::detail

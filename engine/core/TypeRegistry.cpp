/*
 * Keeps registered types in two maps, name to TypeInfo and C++ type to name, so a lookup by type
 * goes through the name. FindMethod and IsA climb from a type to its bases with BaseOf until a
 * lookup finds nothing.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Log.h"

namespace engine {

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry r;
  return r;
}

void TypeRegistry::Register(TypeInfo info) {
  auto existing = byName_.find(info.name);
  // The same type may register again and then replaces its record; a different type under a taken
  // name leaves both maps as they were.
  if (existing != byName_.end() && existing->second.type != info.type) {
    Log::Error("Two types register the name \"{}\"; the second is ignored", info.name);
    return;
  }
  byType_[info.type] = info.name;
  std::string name = info.name;
  byName_[name] = std::move(info);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : Find(it->second);
}

const MethodTable::Method* TypeRegistry::FindMethod(std::type_index type, std::string_view name) const {
  // The nearest type wins, so a method of a derived type hides one of the same name in its bases.
  for (const TypeInfo* t = Find(type); t; t = BaseOf(*t))
    if (const auto* m = t->methods.Find(name)) return m;
  return nullptr;
}

bool TypeRegistry::IsA(const TypeInfo& t, std::string_view baseName) const {
  for (const TypeInfo* p = &t; p; p = BaseOf(*p))
    if (p->name == baseName) return true;
  return false;
}

std::vector<std::string> TypeRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& [n, _] : byName_) out.push_back(n);
  return out;
}

const MethodTable::Method* MethodTable::Find(std::string_view name) const {
  auto it = methods_.find(name);
  return it == methods_.end() ? nullptr : &it->second;
}

}  // namespace engine

#pragma once
// Component and record types by name: factories, base types and the table of methods that data can call.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;
class Object;
class Component;
class SerialContext;

// Methods of a type that scene-wired events and Invoke can reach by name.
class MethodTable {
 public:
  struct Method {
    int arity = 0;
    // Argument passed by code (an event's own value); nullptr for none.
    std::function<void(Object&, const std::any*)> callAny;
    // Argument given in data (a listener's fixed value).
    std::function<bool(Object&, const Json&, SerialContext&)> callJson;
  };
  template <class T, class R>
  void Add(const char* name, R (T::*m)());
  template <class T, class R, class A>
  void Add(const char* name, R (T::*m)(A));
  const Method* Find(std::string_view name) const;
  const std::map<std::string, Method, std::less<>>& methods() const { return methods_; }

 private:
  std::map<std::string, Method, std::less<>> methods_;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::type_index base = typeid(void);
  std::function<std::unique_ptr<Object>()> create;  // empty for abstract types
  MethodTable methods;
  // Components: FixedUpdate, Update and LateUpdate of exactly this type, called by name rather than through
  // the object's table, so the frame loop calls a component without reading it. Null where it cannot.
  void (*phaseCall[3])(Component&) = {nullptr, nullptr, nullptr};
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();
  void Register(TypeInfo info);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  const TypeInfo* BaseOf(const TypeInfo& t) const { return Find(t.base); }
  // Searches the type and its bases.
  const MethodTable::Method* FindMethod(std::type_index type, std::string_view name) const;
  bool IsA(const TypeInfo& t, std::string_view baseName) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, TypeInfo, std::less<>> byName_;
  std::map<std::type_index, std::string> byType_;
};

}  // namespace engine

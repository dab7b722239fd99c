#pragma once
// Copies a settings-named template (arrow, minimap camera and icons, health bar, engine smoke) under a parent
// and hands back the component its root must carry. Whatever is missing is said once and then skipped
// without looking again: an empty name places nothing, a missing template is reported once by the asset
// cache, and a template whose root lacks the component is reported once here and its copy removed at once.
#include <string>
#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/World.h"

// Marks `templateName` as unusable for `typeName` (missing, or without that component on its root); logs
// `why` the first time when it is not empty.
void NAVO_MarkTemplateUnusable(const std::string& templateName, std::string_view typeName, std::string_view why);
// Whether `templateName` was marked unusable for `typeName`.
bool NAVO_TemplateUnusable(const std::string& templateName, std::string_view typeName);

template <class T>
T* NAVO_CopyTemplate(const std::string& templateName, engine::SceneObject& parent) {
  if (templateName.empty() || NAVO_TemplateUnusable(templateName, T::StaticTypeName())) return nullptr;
  auto tmpl = engine::Assets::Template(templateName);
  if (!tmpl) {
    NAVO_MarkTemplateUnusable(templateName, T::StaticTypeName(), {});
    return nullptr;
  }
  engine::SceneObject* copy = parent.world().Instantiate(*tmpl, &parent);
  if (!copy) return nullptr;
  if (T* placed = copy->GetComponent<T>()) return placed;
  NAVO_MarkTemplateUnusable(templateName, T::StaticTypeName(), "has no component of that type on its root");
  parent.world().DestroyImmediate(copy);
  return nullptr;
}

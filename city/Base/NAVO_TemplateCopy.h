#pragma once
// Copies a settings-named template (arrow, minimap camera and icons, health bar, engine smoke) under a parent
// and hands back the component its root must carry. Whatever is missing is said once and skipped: an empty
// name places nothing, a missing template is reported by the asset cache once, and a template whose root
// lacks the component is reported once and its copy removed at once.
#include <string>
#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/World.h"

// Marks `templateName` as lacking `typeName` on its root, logging it the first time.
void NAVO_ReportTemplateWithout(const std::string& templateName, std::string_view typeName);
// Whether `templateName` was found lacking `typeName`, so it is not copied again.
bool NAVO_TemplateKnownWithout(const std::string& templateName, std::string_view typeName);

template <class T>
T* NAVO_CopyTemplate(const std::string& templateName, engine::SceneObject& parent) {
  if (templateName.empty() || NAVO_TemplateKnownWithout(templateName, T::StaticTypeName())) return nullptr;
  auto tmpl = engine::Assets::Template(templateName);
  if (!tmpl) return nullptr;
  engine::SceneObject* copy = parent.world().Instantiate(*tmpl, &parent);
  if (!copy) return nullptr;
  if (T* placed = copy->GetComponent<T>()) return placed;
  NAVO_ReportTemplateWithout(templateName, T::StaticTypeName());
  parent.world().DestroyImmediate(copy);
  return nullptr;
}

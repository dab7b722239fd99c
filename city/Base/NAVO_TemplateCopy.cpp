#include "city/Base/NAVO_TemplateCopy.h"

#include <mutex>
#include <set>
#include <utility>

#include "engine/core/Log.h"

namespace {
std::mutex mutex;
std::set<std::pair<std::string, std::string>, std::less<>> lacking;  // (template, component type)
}  // namespace

void NAVO_ReportTemplateWithout(const std::string& templateName, std::string_view typeName) {
  std::lock_guard lock(mutex);
  if (!lacking.emplace(templateName, std::string(typeName)).second) return;
  engine::Log::Error("Template {} has no {} on its root; nothing is placed from it.", templateName, typeName);
}

bool NAVO_TemplateKnownWithout(const std::string& templateName, std::string_view typeName) {
  std::lock_guard lock(mutex);
  return lacking.count(std::pair{templateName, std::string(typeName)}) > 0;
}

/*
 * Remembers, under a lock, which templates cannot supply which component, so that
 * NAVO_CopyTemplate stops trying them.
 */
#include "city/Base/NAVO_TemplateCopy.h"

#include <mutex>
#include <set>
#include <utility>

#include "engine/core/Log.h"

namespace {
std::mutex mutex;
// Keyed by both names, since a template may lack one component yet carry another.
std::set<std::pair<std::string, std::string>> unusable;  // (template, component type)
}  // namespace

void NAVO_MarkTemplateUnusable(const std::string& templateName, std::string_view typeName, std::string_view why) {
  std::lock_guard lock(mutex);
  // A pair already in the set ends here, which limits the log to one line.
  if (!unusable.emplace(templateName, std::string(typeName)).second || why.empty()) return;
  engine::Log::Error("Template {} {} {}; nothing is placed from it.", templateName, why, typeName);
}

bool NAVO_TemplateUnusable(const std::string& templateName, std::string_view typeName) {
  std::lock_guard lock(mutex);
  return unusable.count({templateName, std::string(typeName)}) > 0;
}

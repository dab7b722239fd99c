/*
 * Turns the JSON files in the assets folder's ui directory into object templates, each added to
 * the asset store under "ui/" plus its layout name.
 */
#include "vehicle/UI/VEKO_UILayouts.h"

#include <filesystem>
#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

bool VEKO_UILayouts::Register(const std::string& layoutName) {
  const std::string path = engine::Assets::PathOf("ui/" + layoutName + ".json");
  engine::Json j;
  if (!engine::Assets::ReadJsonFile(path, j)) return false;
  if (!j.is_object()) {
    engine::Log::Error("{}: a UI layout must hold one object record", path);
    return false;
  }
  auto t = std::make_shared<engine::ObjectTemplate>();
  t->root = j;
  t->file = path;
  engine::Assets::Add<engine::ObjectTemplate>("ui/" + layoutName, t);
  return true;
}

int VEKO_UILayouts::RegisterAll() {
  std::error_code ec;
  const std::filesystem::path dir = engine::Assets::PathOf("ui");
  int count = 0;
  // With ec passed in, a folder that can't be opened gives an empty loop and a count of 0 instead
  // of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    // The stem drops the extension, so hud.json is registered as "ui/hud".
    if (Register(entry.path().stem().string())) ++count;
  }
  return count;
}

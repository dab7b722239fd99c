// Saved binding overrides applied to the game's own action asset, then saved and applied again, as a
// rebind screen does across runs.
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/input/InputActionAsset.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
std::shared_ptr<engine::InputActionAsset> ShippedActions() {
  const std::string path = fuzz_support::ShippedAssets() + "/settings/VEKO_InputActions.json";
  engine::Json j;
  if (!engine::Assets::ReadJsonFile(path, j) || !j.is_object() || !j.contains("inputActions")) return nullptr;
  return engine::InputActionAsset::FromJson(j["inputActions"], path);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::Init();
  static const std::shared_ptr<engine::InputActionAsset> actions = ShippedActions();
  if (!actions) __builtin_trap();  // the shipped asset must load, or nothing is being fuzzed
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (actions->LoadBindingOverridesFromJson(text))
    actions->LoadBindingOverridesFromJson(actions->SaveBindingOverridesAsJson());
  return 0;
}

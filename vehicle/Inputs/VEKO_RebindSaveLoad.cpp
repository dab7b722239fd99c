#include "vehicle/Inputs/VEKO_RebindSaveLoad.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "vehicle/Inputs/VEKO_InputActionAsset.h"

namespace {
constexpr const char* kKey = "rebinds";
}

void VEKO_RebindSaveLoad::Save() {
  auto asset = VEKO_InputActionAsset::Get();
  if (!asset) return;
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  store.SetString(kKey, asset->SaveBindingOverridesAsJson());
  if (!store.Save()) engine::Log::Warning("VEKO_RebindSaveLoad: the key rebinds could not be written to disk.");
}

void VEKO_RebindSaveLoad::Load() {
  auto asset = VEKO_InputActionAsset::Get();
  if (!asset) return;
  const std::string text = engine::KeyValueStore::Shared().GetString(kKey, "");
  if (text.empty()) return;
  // The text came from disk: the asset refuses malformed text as a whole and skips entries naming
  // bindings it does not have, so a damaged entry never reaches a binding index.
  if (!asset->LoadBindingOverridesFromJson(text, true))
    engine::Log::Warning("VEKO_RebindSaveLoad: the stored key rebinds are unreadable and were not applied.");
}

/*
 * Collects a gender and a name while the panel is open and writes them to the key-value store only
 * on Done. Done and Close both end in Leave, which hides the panel and hands control back to the
 * menu.
 */
#include "game/Scripts/ChangeNamePanel.h"

#include "city/UI/NAVO_UI_Calls.h"
#include "city/UI/NAVO_UI_MainMenuManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Scripts/PlayerInfoPanel.h"

CD_REGISTER(ChangeNamePanel)

void ChangeNamePanel::Start() {
  if (engine::InputField* f = nameField.get()) {
    f->characterLimit = kNameLimit;
    // The only place typedName is filled, so it stays empty until the field reports a change.
    f->onValueChanged.AddListener([this](std::string text) { typedName = std::move(text); });
  }
}

void ChangeNamePanel::ShowMarks() {
  auto mark = [](engine::Button* b, bool on) {
    // A button without children has no mark to switch and is passed over.
    if (b && !b->sceneObject().children().empty()) b->sceneObject().children().front()->SetActive(on);
  };
  mark(ManBtn.get(), gender == 0);
  mark(WomenBtn.get(), gender == 1);
}

void ChangeNamePanel::OnClickMan() {
  gender = 0;
  ShowMarks();
}

void ChangeNamePanel::OnClickWomen() {
  gender = 1;
  ShowMarks();
}

void ChangeNamePanel::OnClickDone() {
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  store.SetInt(PlayerInfoPanel::kGenderKey, gender);
  if (!typedName.empty()) store.SetString(PlayerInfoPanel::kNickNameKey, typedName);
  Leave(typedName);
}

void ChangeNamePanel::OnClickClose() { Leave(""); }

void ChangeNamePanel::Leave(const std::string& name) {
  // Hidden before the menu is looked up, so the panel closes even when there is no menu.
  sceneObject().SetActive(false);
  NAVO_UI_MainMenuManager* hub = world().FindObjectOfType<NAVO_UI_MainMenuManager>();
  if (!hub) return;
  // An empty name would wipe the stored one and greet "Welcome !": the hub is told only of a typed name.
  if (!name.empty()) navo_ui::CallWith(*hub, "SetPlayerName", name);
  hub->CallMethod("ShowCarShopPanel");
}

#include "game/Scripts/PlayerInfoPanel.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Image.h"

CD_REGISTER(PlayerInfoPanel)

void PlayerInfoPanel::RefreshUI() {
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  const int gender = store.GetInt(kGenderKey, 0);
  if (engine::Image* head = GetComponent<engine::Image>()) {
    // The stored index comes from disk: one without a picture keeps the avatar as it is.
    if (gender >= 0 && gender < static_cast<int>(headSprites.size())) head->sprite = headSprites[gender];
    else
      engine::Log::Warning("PlayerInfoPanel: stored \"{}\" = {} has no avatar picture ({} pictures).", kGenderKey,
                           gender, headSprites.size());
  }
  if (engine::Text* t = NickName.get()) t->text = store.GetString(kNickNameKey, "NickName");
}

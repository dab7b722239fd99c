/*
 * A gate holds only its own passed flag, which the checkpoint mission polls; it never calls the
 * mission. The first child object is the part shown on restart and hidden on passing.
 */
#include "city/Missions/NAVO_MissionObjective_CheckpointItem.h"

#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Misc/NAVO_Analytics.h"
#include "city/Misc/NAVO_MarkerSign.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "vehicle/Audio/VEKO_AudioSource.h"

CD_REGISTER(NAVO_MissionObjective_CheckpointItem)

void NAVO_MissionObjective_CheckpointItem::Restart() {
  passed = false;
  if (sceneObject().childCount() > 0) sceneObject().child(0)->SetActive(true);
}

void NAVO_MissionObjective_CheckpointItem::OnTriggerEnter(engine::Collider& other) {
  // A gate counts once per run, so a second collider of the same car adds no more time.
  if (passed) return;
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  if (!gm || !navo_marker::PlayerOf(other, *gm)) return;
  Passed();
}

void NAVO_MissionObjective_CheckpointItem::Passed() {
  passed = true;
  if (!passClip.empty())
    if (auto clip = engine::Assets::Load<engine::AudioClip>(passClip))
      VEKO_AudioSource::NewAudioSource(sceneObject(), passClip, 0, 0, 1, clip, false, true, true);
  if (addSecondsOnPass)
    if (NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance()) gm->AddTime(addSeconds);
  if (sceneObject().childCount() > 0) sceneObject().child(0)->SetActive(false);
  // The event is logged only while the "Guide" key is absent from the store, the same condition
  // that shows the mission's Money object.
  if (!engine::KeyValueStore::Shared().HasKey("Guide"))
    NAVO_Analytics::LogToBoth("Game_PassingPhotogate_" + std::to_string(Id));
}

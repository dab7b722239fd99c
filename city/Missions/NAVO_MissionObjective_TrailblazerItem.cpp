/*
 * Handles one cone's cycle: stand as a trigger, be hit by the player, fly off and pay.
 * OnTriggerEnter filters the contact and Collide does the rest, physics first, then time, money
 * and the stored count. The collided flag is what the mission polls, and Restart clears it to make
 * the cone ready again.
 */
#include "city/Missions/NAVO_MissionObjective_TrailblazerItem.h"

#include <climits>

#include "city/Base/NAVO.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Misc/NAVO_Analytics.h"
#include "city/Misc/NAVO_MarkerSign.h"
#include "city/Player/NAVO_Player.h"
#include "city/UI/NAVO_UI_Informer.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "vehicle/Audio/VEKO_AudioSource.h"

CD_REGISTER(NAVO_MissionObjective_TrailblazerItem)

void NAVO_MissionObjective_TrailblazerItem::FindParts() {
  // Parts already found are kept; one still missing is searched for again on the next call.
  if (!rigidBody) rigidBody.Reset(GetComponent<engine::RigidBody>());
  if (!itemCollider) itemCollider.Reset(GetComponentInChildren<engine::Collider>(true));
}

void NAVO_MissionObjective_TrailblazerItem::OnEnable() {
  FindParts();
  Restart();
}

void NAVO_MissionObjective_TrailblazerItem::Restart() {
  FindParts();
  if (engine::Collider* c = itemCollider.get()) c->isTrigger = true;
  if (engine::RigidBody* b = rigidBody.get()) b->SetKinematic(true);
  collided = false;
  if (sceneObject().childCount() > 0) sceneObject().child(0)->SetActive(true);
}

void NAVO_MissionObjective_TrailblazerItem::OnTriggerEnter(engine::Collider& other) {
  // A car may touch the cone with several colliders; the flag lets it pay only once until Restart.
  if (collided) return;
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  if (!gm) return;
  NAVO_Player* p = navo_marker::PlayerOf(other, *gm);
  if (!p) return;
  Collide(p->transform());
}

void NAVO_MissionObjective_TrailblazerItem::Collide(engine::Transform& playerTransform) {
  collided = true;
  if (!collisionClip.empty())
    if (auto clip = engine::Assets::Load<engine::AudioClip>(collisionClip))
      VEKO_AudioSource::NewAudioSource(sceneObject(), collisionClip, 0, 0, 1, clip, false, true, true);
  // The cone must be solid and dynamic before the impulses below, because forces do not move a
  // kinematic body.
  if (engine::Collider* c = itemCollider.get()) c->isTrigger = false;
  if (engine::RigidBody* b = rigidBody.get()) {
    b->SetKinematic(false);
    b->AddForce(engine::Vector3::up() * kLift, engine::RigidBody::ForceMode::Impulse);
    // The push points from car to cone and grows with the distance between their origins: 2 m
    // apart gives 4 N·s.
    b->AddForce((transform().position() - playerTransform.position()) * kThrow, engine::RigidBody::ForceMode::Impulse);
  }
  if (addSeconds)
    if (NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance()) gm->AddTime(seconds);
  if (sceneObject().childCount() > 0) sceneObject().child(0)->SetActive(false);
  NAVO_UI_Informer::Show("\nRewarded: $ " + std::to_string(kMoneyPerHit) + "!");
  NAVO::ChangeMoney(kMoneyPerHit);
  AddMoneyCount(moneyCount, "Game_MissionMoney", "Game_MissionMoney");
}

void NAVO_MissionObjective_TrailblazerItem::AddMoneyCount(int& count, const std::string& storeKey,
                                                          const std::string& eventPrefix) {
  // One counter for every cone of every run: the stored one, so the milestones are those of the player's hits.
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  // The caller's old value is overwritten, not added to. With 4 stored, this hit makes 5 and logs
  // the prefix followed by _5; the next makes 6 and logs nothing.
  count = store.GetInt(storeKey, 0);
  if (count < 0) count = 0;
  // At INT_MAX the count stays put, as adding one would overflow.
  if (count < INT_MAX) ++count;
  store.SetInt(storeKey, count);
  if (count == 1 || count == 3 || count == 5 || count == 10)
    NAVO_Analytics::LogToBoth(eventPrefix + "_" + std::to_string(count));
}

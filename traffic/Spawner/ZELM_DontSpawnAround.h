/*
 * Raises a static event as a zone is switched on or off, which lets the scene manager update its
 * zone list. The spawner reads the radius at each placement test, so a change counts from the next
 * one.
 */
#pragma once
// A sphere in which the spawner places no traffic car.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class ZELM_DontSpawnAround : public engine::Component {
 public:
  CD_COMPONENT(ZELM_DontSpawnAround, engine::Component)
  ZELM_DontSpawnAround() { SetReceivesUpdates(false); }

  float radius = 25;  ///< m
  CD_FIELDS(radius)

  static inline engine::Event<ZELM_DontSpawnAround*> OnDontSpawnAroundSpawned;
  static inline engine::Event<ZELM_DontSpawnAround*> OnDontSpawnAroundDisabled;

  void OnEnable() override { OnDontSpawnAroundSpawned.Raise(this); }
  void OnDisable() override { OnDontSpawnAroundDisabled.Raise(this); }
};

/*
 * Wraps a list of VEKO_Recorder clips in an asset, so they are reached through one Instance()
 * accessor.
 */
#pragma once
// The clips the recorder has saved.
#include <vector>

#include "engine/core/Assets.h"
#include "vehicle/Others/VEKO_Recorder.h"

class VEKO_Records : public engine::Asset {
 public:
  CD_TYPE(VEKO_Records, engine::Asset)

  std::vector<VEKO_Recorder::RecordedClip> records;

  CD_FIELDS(records)

  static VEKO_Records* Instance();
};

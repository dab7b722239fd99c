#pragma once
// The shipped night city loaded from its checked-in scene, with the layout the generator made it from.
#include "engine/core/Assets.h"
#include "engine/core/Layers.h"
#include "support/Harness.h"
#include "support/ReadySocial.h"
#include "tools/citygen/CityLayout.h"
#include "tools/citygen/CityWriter.h"

namespace citygen_test {

class NightCityTest : public testing_support::WorldTest {
 protected:
  NightCityTest() : city(citygen::CityLayout::Generate(citygen::kShippedSeed)) {
    engine::Assets::SetRoot(testing_support::SourceAssets());
    engine::Layers::LoadTable(engine::Assets::PathOf("settings/TagsAndLayers.json"));
    engine::Json scene;
    EXPECT_TRUE(engine::Assets::ReadJsonFile(engine::Assets::PathOf("scenes/Gameplay_night.json"), scene));
    EXPECT_NE(world.LoadSceneFromJson(scene, "Gameplay_night", 2, "scenes/Gameplay_night.json"), nullptr);
    Frames(1);
  }
  ~NightCityTest() override { engine::Layers::ResetToDefaults(); }

  // Set up before the scene loads: the HUD sends its first-visit event as soon as it wakes.
  testing_support::ReadySocial social;
  citygen::CityLayout city;
};

}  // namespace citygen_test

#pragma once
// The menu showroom on a floor, with a 1280x720 canvas and a fed-only event system: the garage screens are
// placed on it from their layouts.
#include <string>

#include "city/CityTest.h"
#include "city/Managers/NAVO_MainMenuManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace garage_test {

class GarageTest : public city_test::CityTest {
 protected:
  GarageTest() {
    engine::Screen::SetSize(1280, 720);
    engine::SceneObject& floor = world.CreateObject("Floor");
    floor.AddComponent<engine::BoxCollider>().size = {40, 1, 40};
    floor.transform().SetPosition({0, -0.5f, 0});
    mm = &world.CreateObject("Showroom").AddComponent<NAVO_MainMenuManager>();
    engine::SceneObject& sp = world.CreateObject("Spot");
    sp.transform().SetPosition({0, 0.6f, 0});
    mm->spawnPoint.Reset(&sp.AddComponent<NAVO_SpawnPoint>());
    canvasObj = &world.CreateObject("Canvas");
    auto& canvas = canvasObj->AddComponent<engine::Canvas>();
    canvas.uiScaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1280, 720};
    world.CreateObject("EventSystem").AddComponent<engine::EventSystem>().readInput = false;
  }
  // The root of a layout placed on the canvas.
  engine::SceneObject* Place(const std::string& layout) {
    auto tmpl = engine::Assets::Template(layout);
    EXPECT_TRUE(tmpl) << layout;
    return tmpl ? world.Instantiate(*tmpl, canvasObj) : nullptr;
  }

  NAVO_MainMenuManager* mm = nullptr;
  engine::SceneObject* canvasObj = nullptr;
};

}  // namespace garage_test

#pragma once
// A menu showroom with the catalogue's cars, an informer, a screen canvas and an event system fed only by
// the test, so widgets are clicked as a player's pointer would.
#include "../CityTest.h"
#include "city/Managers/NAVO_MainMenuManager.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIDriver.h"
#include "support/ScreenRect.h"

namespace shop_test {

class ShopTest : public city_test::CityTest {
 protected:
  ShopTest() {
    engine::Screen::SetSize(1280, 720);
    canvasObj = &world.CreateObject("Canvas");
    canvasObj->AddComponent<engine::Canvas>();
    world.CreateObject("EventSystem").AddComponent<engine::EventSystem>().readInput = false;
  }

  NAVO_MainMenuManager& Showroom() {
    informer = &world.CreateObject("Informer").AddComponent<NAVO_UI_Informer>();
    engine::SceneObject& floor = world.CreateObject("Floor");
    floor.AddComponent<engine::BoxCollider>().size = {40, 1, 40};
    floor.transform().SetPosition({0, -0.5f, 0});
    auto& mm = world.CreateObject("Showroom").AddComponent<NAVO_MainMenuManager>();
    engine::SceneObject& sp = world.CreateObject("Spot");
    sp.transform().SetPosition({0, 0.6f, 0});
    mm.spawnPoint.Reset(&sp.AddComponent<NAVO_SpawnPoint>());
    Frames(1);
    return mm;
  }

  // A rectangle of the canvas, bottom-left corner at `pos` in screen pixels; created switched off when
  // `active` is false, so its components wake only once the test has set them up.
  engine::SceneObject& Widget(const std::string& name, engine::Vector2 pos, engine::Vector2 size = {160, 60},
                              bool active = true) {
    engine::SceneObject& o = canvasObj->CreateChild(name);
    if (!active) o.SetActive(false);
    testing_support::PlaceInPixels(o, pos, size);
    o.AddComponent<engine::Image>();
    return o;
  }
  bool Click(const std::string& name) { return engine::UIDriver::Click(world, "Canvas/" + name); }
  std::string Toast() const { return informer ? informer->text : std::string(); }

  engine::SceneObject* canvasObj = nullptr;
};

}  // namespace shop_test

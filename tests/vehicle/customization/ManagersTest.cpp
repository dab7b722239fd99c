/*
 * Checks each customization manager against the car it changes: tuning, paint, spoilers, sirens,
 * decals, neons and wheels. The usual path is a call on a manager, then a look at the car's parts
 * and at the customizer's loadout, since the two must agree. Previews may change the car but not
 * the loadout. Several tests run a frame first, because the tuning manager joins its record to the
 * loadout only at the end of one.
 */
#include <gtest/gtest.h>

#include "CustomizationRig.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/Others/VEKO_Light.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Others/VEKO_Particles.h"
#include "vehicle/Others/VEKO_WheelSlipParticles.h"

using namespace veko_test;

namespace {
// Reaches past the car's wheel part to the physics collider under it. The chosen side must have a
// wheel, as nothing is checked before the pointer is followed.
engine::WheelCollider& Physics(VEKO_Axle& a, bool left) {
  return *(left ? a.leftWheelCollider : a.rightWheelCollider)->WheelCollider();
}
}  // namespace

TEST(TuningManager, SettersClampAndRecordIntoTheSharedRecord) {
  CustomRig r;
  r.t.Frames(1);  // the manager's routine links its record into the loadout at the end of the frame
  // Both sides must hold the very same record. With equal but separate copies, the setters below
  // would change one and the save would write the other.
  ASSERT_EQ(r.tuning.customizationData, r.customizer.GetLoadout()->customizationData);
  struct Case {
    float in, stored, physics;
  };
  // The lower limit is not a plain clamp at 0.05: an input of 0.01 is raised to 0.05, while 0.02
  // is kept as it is.
  for (Case c : {Case{0.01f, 0.05f, 0.05f}, Case{0.02f, 0.02f, 0.02f}}) {
    r.tuning.SetFrontSuspensionsDistances(c.in);
    EXPECT_FLOAT_EQ(r.customizer.GetLoadout()->customizationData->suspensionDistanceFront, c.stored);
    EXPECT_FLOAT_EQ(Physics(r.front, false).suspensionDistance, c.physics);
  }
  // The value is limited to 0 to 1 and the physics side gets one minus it. So 1.4 is stored as 1
  // and applied as 0, -0.2 becomes 0 and 1, and 0.3 gives 0.7.
  for (Case c : {Case{1.4f, 1, 0}, Case{-0.2f, 0, 1}, Case{0.3f, 0.3f, 0.7f}}) {
    r.tuning.SetRearSuspensionsTargetPos(c.in);
    EXPECT_FLOAT_EQ(r.tuning.customizationData->suspensionTargetRear, c.stored);
    EXPECT_FLOAT_EQ(Physics(r.rear, true).suspensionSpring.targetPosition, c.physics);
  }
  r.tuning.SetFrontCambers(-2);
  EXPECT_FLOAT_EQ(r.front.leftWheelCollider->camber, -2);
  EXPECT_FLOAT_EQ(r.front.rightWheelCollider->camber, -2);
  EXPECT_FLOAT_EQ(r.customizer.GetLoadout()->customizationData->cambersFront, -2);
}

TEST(TuningManager, FirstInitialiseKeepsAStockRideHeightOtherThanHalf) {
  CustomRig r;
  for (VEKO_Axle* a : {&r.front, &r.rear})
    for (bool left : {true, false}) Physics(*a, left).suspensionSpring.targetPosition = 0.3f;
  // A loadout stored without a tuning record gets one.
  r.customizer.GetLoadout()->customizationData.reset();
  r.t.Frames(2);
  EXPECT_FLOAT_EQ(Physics(r.front, true).suspensionSpring.targetPosition, 0.3f);
  EXPECT_FLOAT_EQ(Physics(r.rear, false).suspensionSpring.targetPosition, 0.3f);
  ASSERT_NE(r.customizer.GetLoadout()->customizationData, nullptr);
  EXPECT_TRUE(r.customizer.GetLoadout()->customizationData->initialized);
  // The first initialise reads the car into the record, not the other way round. The stored value
  // is the inverse of the spring's target: 1 - 0.3 = 0.7.
  EXPECT_FLOAT_EQ(r.customizer.GetLoadout()->customizationData->suspensionTargetFront, 0.7f);
}

TEST(TuningManager, SpringSetterNeedsBothWheels) {
  CustomRig r;
  r.t.Frames(1);
  r.customizer.autoSave = true;
  // With one wheel gone, the setter must leave the other alone too, or the axle would end up with
  // uneven springs. Autosave is on so that a wrongly recorded change would show up as a saved key.
  r.front.rightWheelCollider.Reset();
  const float before = Physics(r.front, true).suspensionSpring.spring;
  r.tuning.SetFrontSuspensionsSpringForce(90000);
  EXPECT_FLOAT_EQ(Physics(r.front, true).suspensionSpring.spring, before);
  EXPECT_FALSE(engine::KeyValueStore::Shared().HasKey("CustomLoadout"));
}

TEST(PaintManager, PreviewChangesTheBodyOnlyAndABoughtColourIsRecorded) {
  CustomRig r;
  auto shared = std::make_shared<engine::Material>();
  shared->SetColor("_DiffuseColor", {0.2f, 0.2f, 0.2f, 1});
  auto& bodyObj = r.car.sceneObject().CreateChild("Body");
  auto& body = bodyObj.AddComponent<engine::MeshRenderer>();
  // The same material fills both slots, so a painter that stops at the first match would leave the
  // second one grey.
  body.SetSharedMaterials({shared, shared});
  auto& painter = AddPart<VEKO_VehicleUpgrade_Paint>(r.paint.sceneObject(), "Paint_1");
  painter.paintMaterial = shared;
  r.paint.paints.emplace_back(&painter);
  r.t.Frames(1);

  r.paint.Paint({1, 0, 0, 1}, false);
  EXPECT_EQ(body.materials()[0]->GetColor("_DiffuseColor"), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(body.materials()[1]->GetColor("_DiffuseColor"), (engine::Color{1, 0, 0, 1}));
  // Painting must work on the renderer's own copy. Writing to the shared material would recolour
  // everything else that uses it.
  EXPECT_EQ(shared->GetColor("_DiffuseColor"), (engine::Color{0.2f, 0.2f, 0.2f, 1}));
  EXPECT_TRUE(VEKO_CustomizationLoadout::IsStockPaint(r.customizer.GetLoadout()->paint));
  r.paint.Paint({0, 0, 1, 1}, true);
  EXPECT_EQ(r.customizer.GetLoadout()->paint, (engine::Color{0, 0, 1, 1}));
  // Deleting the loadout also has to put the stock colour back on the body, not just forget the
  // record.
  r.customizer.Delete();
  EXPECT_EQ(body.materials()[0]->GetColor("_DiffuseColor"), (engine::Color{0.2f, 0.2f, 0.2f, 1}));
}

TEST(ChoiceManagers, StoredIndicesOutsideTheirListsCountAsNone) {
  CustomRig r;
  r.AddSirensAndSpoilers(2);
  auto m = std::make_shared<engine::Material>();
  // One material in each list makes 0 the only valid index for decals and neons, so 3 and 9 are
  // out of range.
  r.decals.decals = {m};
  r.neons.neons = {m};
  auto* l = r.customizer.GetLoadout();
  l->siren = 5;
  // Negative values other than -1 must count as none too, not just those past the end.
  l->spoiler = -7;
  l->decalIndexBack = 3;
  l->neonIndex = 9;
  l->wheel = 40;
  r.customizer.Initialize();
  EXPECT_EQ(r.sirens.sirenIndex, -1);
  EXPECT_EQ(r.spoilers.spoilerIndex, -1);
  EXPECT_EQ(r.decals.index_decalBack, -1);
  EXPECT_EQ(r.neons.index, -1);
  EXPECT_EQ(r.wheels.wheelIndex, -1);
  for (auto& s : r.sirens.sirens) EXPECT_FALSE(s->sceneObject().activeSelf());
}

TEST(ChoiceManagers, ChoosingNoneIsRecordedAndDeleteForgetsTheDecals) {
  CustomRig r;
  r.AddSirensAndSpoilers(3);
  // The flag tells a purchase from a preview: with true the index is recorded, with false only the
  // car changes.
  r.spoilers.Upgrade(2, true);
  r.sirens.Upgrade(1);
  EXPECT_EQ(r.customizer.GetLoadout()->spoiler, 2);
  EXPECT_TRUE(r.spoilers.spoilers[2]->sceneObject().activeSelf());
  r.spoilers.Upgrade(1, false);  // a preview records nothing
  EXPECT_EQ(r.customizer.GetLoadout()->spoiler, 2);
  r.spoilers.Upgrade(-1, true);
  r.sirens.Upgrade(-1);
  EXPECT_EQ(r.customizer.GetLoadout()->spoiler, -1);
  EXPECT_EQ(r.customizer.GetLoadout()->siren, -1);

  auto front = std::make_shared<engine::Material>(), back = std::make_shared<engine::Material>();
  r.decals.decals = {front, back};
  // The first argument picks the side of the car, 0 front, 1 back, 2 left, and the material is
  // turned into its position in the decal list.
  r.decals.Upgrade(0, front);
  r.decals.Upgrade(1, back);
  r.customizer.Delete();
  // A choice made after Delete writes the decal indices again. If the manager still held the old
  // front and back, they would return to the loadout here along with the left one.
  r.decals.Upgrade(2, back);
  // Fetched after Delete rather than held across it, so the checks read the loadout in use now.
  const auto* l = r.customizer.GetLoadout();
  EXPECT_EQ(l->decalIndexFront, -1);
  EXPECT_EQ(l->decalIndexBack, -1);
  EXPECT_EQ(l->decalIndexLeft, 1);
}

TEST(WheelManager, FitsMirroredCopiesSizedFromTheirBoundsAndLeavesNoCopyBehind) {
  CustomRig r;
  r.GiveWheelsMeshes();
  // The stock renderers are collected before anything is fitted, because afterwards the models
  // also contain the copies' renderers.
  std::vector<engine::MeshRenderer*> stock;
  for (VEKO_Axle* a : {&r.front, &r.rear})
    for (VEKO_WheelCollider* w : {a->leftWheelCollider.get(), a->rightWheelCollider.get()})
      stock.push_back(w->wheelModel->sceneObject().GetComponent<engine::MeshRenderer>());
  r.t.Frames(1);
  r.wheels.UpdateWheel(1, true);
  EXPECT_EQ(r.customizer.GetLoadout()->wheel, 1);
  for (VEKO_WheelCollider* w : {r.front.leftWheelCollider.get(), r.front.rightWheelCollider.get()}) {
    engine::SceneObject& model = w->wheelModel->sceneObject();
    std::vector<engine::SceneObject*> copies;
    for (const auto& c : model.children())
      if (c->name() == VEKO_VehicleUpgrade_WheelManager::kCopyName) copies.push_back(c.get());
    ASSERT_EQ(copies.size(), 1u);
    const bool right = w->transform().localPosition().x > 0;
    // Wheels at positive x are on the right and get a copy mirrored by a negative x scale, so that
    // the rim's outer face points away from the car on both sides.
    EXPECT_EQ(copies[0]->transform().localScale().x < 0, right);
    // The off-road tyre is 0.76 m across: radius 0.38 m.
    EXPECT_NEAR(w->WheelCollider()->radius, 0.38f, 1e-3f);
  }
  for (engine::MeshRenderer* m : stock) EXPECT_FALSE(m->enabled() && m->sceneObject().activeInHierarchy());
  // Going from one fitted wheel to another and then to none shows that the copy from the first
  // change is gone as well, not only the last one.
  r.wheels.UpdateWheel(0, true);
  r.wheels.UpdateWheel(-1, true);
  EXPECT_EQ(r.customizer.GetLoadout()->wheel, -1);
  for (VEKO_Axle* a : {&r.front, &r.rear})
    for (VEKO_WheelCollider* w : {a->leftWheelCollider.get(), a->rightWheelCollider.get()})
      for (const auto& c : w->wheelModel->sceneObject().children())
        EXPECT_NE(c->name(), VEKO_VehicleUpgrade_WheelManager::kCopyName);
  for (engine::MeshRenderer* m : stock) EXPECT_TRUE(m->enabled() && m->sceneObject().activeInHierarchy());
  // The stock model is 0.6 m across, so the radius has to return to 0.3 m.
  EXPECT_FLOAT_EQ(r.rear.leftWheelCollider->WheelCollider()->radius, 0.3f);
}

TEST(WheelManager, ACarWithoutWheelModelsIsSkipped) {
  CustomRig r;
  for (VEKO_Axle* a : {&r.front, &r.rear})
    for (VEKO_WheelCollider* w : {a->leftWheelCollider.get(), a->rightWheelCollider.get()}) w->wheelModel.Reset();
  // 0 is a wheel that exists, so initialising really attempts to fit it and must cope with wheels
  // that have no model.
  r.customizer.GetLoadout()->wheel = 0;
  r.customizer.Initialize();
  r.wheels.Restore();
  EXPECT_EQ(r.wheels.DefaultWheelObj(), nullptr);
  EXPECT_FLOAT_EQ(r.front.leftWheelCollider->WheelCollider()->radius, 0.3f);
}

TEST(TuningManager, SmokeColourIsStoredWithAlpha035AndNotWithoutParticles) {
  CustomRig r;
  r.t.Frames(1);
  const engine::Color before = r.tuning.customizationData->wheelSmokeColor;
  r.tuning.SetSmokeColor({1, 0, 0, 1});  // no particles component: nothing is stored
  EXPECT_EQ(r.tuning.customizationData->wheelSmokeColor, before);
  auto& particles = AddPart<VEKO_Particles>(r.car.sceneObject(), "Particles");
  auto& smoke = particles.sceneObject().CreateChild("Smoke");
  auto& ps = smoke.AddComponent<engine::ParticleSystem>();
  smoke.AddComponent<VEKO_WheelSlipParticles>();
  // The particles part was added after the car had gathered its components, so the car has to look
  // again before the tuning manager can find it.
  r.car.GetAllComponents();
  r.tuning.SetSmokeColor({0, 1, 0, 1});
  // The alpha passed in is 1, but the smoke keeps its own transparency of 0.35. Both the particle
  // system and the record must hold that value.
  EXPECT_EQ(ps.main.startColor, (engine::Color{0, 1, 0, 0.35f}));
  EXPECT_EQ(r.customizer.GetLoadout()->customizationData->wheelSmokeColor, (engine::Color{0, 1, 0, 0.35f}));
}

TEST(PaintManager, PaintingOneCarLeavesAnotherWithTheSameMaterial) {
  // Two rigs mean two separate worlds; the only thing the cars have in common in this test is the
  // material.
  CustomRig a, b;
  auto shared = std::make_shared<engine::Material>();
  shared->SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
  VEKO_VehicleUpgrade_Paint* painters[2];
  engine::MeshRenderer* bodies[2];
  int i = 0;
  for (CustomRig* r : {&a, &b}) {
    bodies[i] = &r->car.sceneObject().CreateChild("Body").AddComponent<engine::MeshRenderer>();
    bodies[i]->SetSharedMaterial(shared);
    painters[i] = &AddPart<VEKO_VehicleUpgrade_Paint>(r->paint.sceneObject(), "Paint_1");
    painters[i]->paintMaterial = shared;
    // The painter writes the colour property named here, so it must match the one set on the
    // material above.
    painters[i]->id = "_Color";
    r->paint.paints.emplace_back(painters[i]);
    ++i;
  }
  a.paint.Paint({1, 0, 0, 1}, true);
  EXPECT_EQ(bodies[0]->materials()[0]->GetColor("_Color"), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(bodies[1]->materials()[0]->GetColor("_Color"), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  // The painted renderer still knows which shared material its copy came from. That link lets a
  // painter recognise its slots again when the colour changes later.
  EXPECT_EQ(bodies[0]->sourceMaterial(0), shared);
}

TEST(TuningManager, HeadlightColourLeavesTheOtherLampsAlone) {
  CustomRig r;
  auto& lights = AddPart<VEKO_Lights>(r.car.sceneObject(), "Lights");
  engine::Light* lamps[2];
  int i = 0;
  // One headlamp and one brake lamp, both white, so a setter that ignores the lamp type would tint
  // the second one as well.
  for (auto type : {VEKO_Light::LightType::Headlight_LowBeam, VEKO_Light::LightType::Brakelight}) {
    auto& l = AddPart<VEKO_Light>(lights.sceneObject(), "Light");
    l.lightType = type;
    lamps[i] = &l.sceneObject().AddComponent<engine::Light>();
    lamps[i]->color = engine::Color::white();
    lights.lights.emplace_back(&l);
    ++i;
  }
  // The lights were attached after the car was built, so it must gather its parts again before the
  // colour can reach them.
  r.car.GetAllComponents();
  r.t.Frames(1);
  r.tuning.SetHeadlightsColor({0.2f, 0.4f, 1, 1});
  EXPECT_EQ(lamps[0]->color, (engine::Color{0.2f, 0.4f, 1, 1}));
  EXPECT_EQ(lamps[1]->color, engine::Color::white());
  EXPECT_EQ(r.customizer.GetLoadout()->customizationData->headlightColor, (engine::Color{0.2f, 0.4f, 1, 1}));
}

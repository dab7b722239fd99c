/*
 * Switches between eight customization panels and enables each group's button only while the
 * player car has the matching manager.
 */
#include "vehicle/UI/VEKO_UI_Customizer.h"

#include "vehicle/UI/VEKO_UI_PlayerCustomizer.h"

CD_REGISTER(VEKO_UI_Customizer)

void VEKO_UI_Customizer::CloseCustomizationPanels() {
  // The list holds pointers to the members, so no Ref is copied. A new panel belongs here and in
  // the name lookup below.
  for (auto* p : {&paints, &wheels, &customization, &upgrades, &spoilers, &sirens, &decals, &neons})
    if (engine::SceneObject* o = p->get()) o->SetActive(false);
}

// Closing first leaves one panel open at most; a null panel just closes them all.
void VEKO_UI_Customizer::OpenCustomizationPanel(engine::SceneObject* panel) {
  CloseCustomizationPanels();
  if (panel) panel->SetActive(true);
}

// The first match wins; an unknown name leaves the open panel as it is.
void VEKO_UI_Customizer::OpenCustomizationPanelNamed(std::string name) {
  for (auto* p : {&paints, &wheels, &customization, &upgrades, &spoilers, &sirens, &decals, &neons})
    if (engine::SceneObject* o = p->get(); o && o->name() == name) return OpenCustomizationPanel(o);
}

void VEKO_UI_Customizer::Update() {
  auto set = [](engine::Ref<engine::Button>& b, bool on) {
    if (engine::Button* button = b.get()) button->SetInteractable(on);
  };
  // Asked again on each Update, so the buttons follow a change of car; no customizer disables them
  // all.
  VEKO_Customizer* c = veko_ui::PlayerCustomizer(*this);
  set(paintsButton, c && c->PaintManager());
  set(wheelsButton, c && c->WheelManager());
  set(customizationButton, c && c->CustomizationManager());
  set(upgradesButton, c && c->UpgradeManager());
  set(spoilersButton, c && c->SpoilerManager());
  set(sirensButton, c && c->SirenManager());
  set(decalsButton, c && c->DecalManager());
  set(neonsButton, c && c->NeonManager());
}

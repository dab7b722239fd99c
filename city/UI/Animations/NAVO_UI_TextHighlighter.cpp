/*
 * Eases the text's colour in Update towards one of two colours, chosen by the pointer flag;
 * enabling and disabling snap it back to the default.
 */
#include "city/UI/Animations/NAVO_UI_TextHighlighter.h"

#include "city/UI/Animations/NAVO_UI_Ease.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

CD_REGISTER(NAVO_UI_TextHighlighter)

void NAVO_UI_TextHighlighter::Awake() {
  // The colour the text carries at this point replaces the stored default, so ShowDefault must not
  // run earlier.
  if (engine::Text* t = text.get()) defaultColor = t->color;
}

void NAVO_UI_TextHighlighter::ShowDefault() {
  highlighting = false;
  if (engine::Text* t = text.get()) t->color = defaultColor;
}

void NAVO_UI_TextHighlighter::Update() {
  // At 60 frames/s each frame covers about 42 % of the remaining difference; frames of 40 ms or
  // longer jump straight to the target.
  if (engine::Text* t = text.get())
    t->color = navo_ui::Ease(t->color, highlighting ? highlightColor : defaultColor, 25);
}

void NAVO_UI_TextHighlighter::Reset() {
  text.Reset(sceneObject().GetComponentInChildren<engine::Text>(true));
  if (!text) {
    engine::Log::ErrorText("Text component couldn't found for this " + sceneObject().name() +
                           "! NAVO_UI_TextHighlighter needs a target text to work with. Please select the text "
                           "component...");
    return;
  }
  defaultColor = highlightColor = text->color;
}

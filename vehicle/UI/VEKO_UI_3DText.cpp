/*
 * Copies the main camera's rotation on each Update; without a camera the label stays as it is.
 */
#include "vehicle/UI/VEKO_UI_3DText.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

CD_REGISTER(VEKO_UI_3DText)

void VEKO_UI_3DText::Update() {
  if (engine::Camera* main = engine::Camera::main()) transform().SetRotation(main->transform().rotation());
}

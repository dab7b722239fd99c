#include "vehicle/Others/VEKO_WheelBlur.h"

#include "engine/render/MeshRenderer.h"

CD_REGISTER(VEKO_WheelBlur)

void VEKO_WheelBlur::Reload() {
  for (BlurredWheel& w : blurredWheels) {
    w.spinAngle = 0;
    w.blurIntensity = 0;
    engine::Transform* mesh = w.blurredMesh.get();
    if (!mesh) continue;
    if (auto* r = mesh->GetComponent<engine::MeshRenderer>())
      if (auto m = r->material()) m->SetFloat("_BlurIntensity", 0);
    if (engine::Transform* model = w.wheelModel.get())
      mesh->SetPositionAndRotation(model->position(), model->rotation());
  }
}

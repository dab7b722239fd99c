#pragma once
// A car hub at the origin with a damage part, one flat body panel of vertices facing +z at z = 1 and two
// axles, stepped frame by frame; hits are handed to the damage part directly.
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "../VekoTestCar.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshFilter.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Others/VEKO_Damage.h"
#include "vehicle/Vehicle/VEKO_Axles.h"

namespace veko_test {

inline std::shared_ptr<engine::Mesh> PanelMesh(float z = 1, int nx = 21, int ny = 11) {
  auto mesh = std::make_shared<engine::Mesh>();
  std::vector<engine::Vector3> v;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) v.push_back({-1 + 2.0f * i / (nx - 1), 1.0f * j / (ny - 1), z});
  mesh->SetVertices(std::move(v));
  mesh->RecalculateBounds();
  return mesh;
}

struct DamageRig {
  VekoWorld t;
  VEKO_CarController* car = nullptr;
  VEKO_Damage* damage = nullptr;
  engine::MeshFilter* body = nullptr;

  explicit DamageRig(bool withWheels = true) {
    // The registry's own probe would switch the worker passes on after a second; the tests choose.
    VEKO_Settings::Instance()->multithreading = false;
    VEKO_SceneManager::Instance();
    car = &MakeHub(t.world, "Car");
    auto& bodyObj = car->sceneObject().CreateChild("Body");
    body = &bodyObj.AddComponent<engine::MeshFilter>();
    body->SetSharedMesh(PanelMesh());
    if (withWheels) {
      auto& axles = AddPart<VEKO_Axles>(car->sceneObject(), "Axles");
      AddAxle(axles, "Front", 1.2f);
      AddAxle(axles, "Rear", -1.2f);
    }
    damage = &AddPart<VEKO_Damage>(car->sceneObject(), "Damage");
    t.Frames(1);
  }

  void Hit(float impulse, engine::Vector3 point) {
    engine::Collision c;
    c.impulse = {0, 0, -impulse};
    engine::ContactPoint cp;
    cp.point = point;
    c.contacts.push_back(cp);
    damage->OnCollision(c);
  }
  void Threads(bool on) { VEKO_SceneManager::Instance()->mutlithreadingSupported = on; }
  // Frames until no worker pass is left (bounded); a busy machine may be slow to run pool tasks.
  void Settle() {
    for (int i = 0; i < 2000; ++i) {
      t.Frames(1);
      if (damage->WorkerPassesPending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (!damage->WorkerPassesPending() && !damage->deformingNow && (damage->repaired || !damage->repairNow)) return;
    }
  }
  const std::vector<engine::Vector3>& Shown() { return body->mesh()->vertices(); }
  float MaxOffset() {
    float m = 0;
    const auto& now = Shown();
    const auto& orig = damage->originalMeshData[0].meshVerts;
    for (size_t i = 0; i < now.size(); ++i) m = std::max(m, (now[i] - orig[i]).magnitude());
    return m;
  }
  // Index of the panel vertex first placed at `p`.
  int VertexAt(engine::Vector3 p) const {
    const auto& orig = damage->originalMeshData[0].meshVerts;
    for (size_t i = 0; i < orig.size(); ++i)
      if ((orig[i] - p).magnitude() < 1e-5f) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace veko_test

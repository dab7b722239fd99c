/*
 * Finds the navigation mesh of the active scene on demand, from a stored file or by baking
 * colliders, and answers queries on it. Loading a scene only marks the mesh stale; the next mesh()
 * call runs Prepare, and both of its outcomes end in SetMesh, which records the scene and bumps
 * the version. The static calls take the same route through the current world and fail when there
 * is no world or no mesh.
 */
#include "engine/nav/NavMesh.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"

namespace engine {

NavMeshSystem::NavMeshSystem(World& world) : world_(world) {
  loadedHandler_ = world_.sceneLoaded.Add([this](Scene&) { stale_ = true; });
}

// The handler captured this, so it has to go before the object does, or a later scene load would
// write to freed memory.
NavMeshSystem::~NavMeshSystem() { world_.sceneLoaded.Remove(loadedHandler_); }

NavMeshSystem& NavMeshSystem::Of(World& world) { return world.GetOrAddSystem<NavMeshSystem>(); }

NavMeshData* NavMeshSystem::mesh() {
  // The scene comparison catches a change of active scene that came without a load event. The
  // returned pointer can be null and is owned by mesh_, so do not hold it across a mesh change.
  if (stale_ || scene_ != &world_.activeScene()) Prepare();
  return mesh_.get();
}

void NavMeshSystem::PreloadStored() {
  if (!stale_ && scene_ == &world_.activeScene()) return;
  const std::string name = StoredName(world_.activeScene().name());
  std::error_code ec;
  // With no stored file, stale_ stays set and the bake waits for the first mesh() call. A damaged
  // file still gets baked here, inside Prepare.
  if (!Assets::IsSafeName(name) || !std::filesystem::is_regular_file(Assets::PathOf(name), ec)) return;
  Prepare();
}

void NavMeshSystem::SetMesh(std::shared_ptr<NavMeshData> mesh) {
  mesh_ = std::move(mesh);
  scene_ = &world_.activeScene();
  stale_ = false;
  ++version_;
}

NavMeshData* NavMeshSystem::Rebake() {
  const std::string& scene = world_.activeScene().name();
  // A copy, so the default layer is not written back into settings.
  NavMeshBuildSettings s = settings;
  if (s.layers == LayerMask::Nothing()) {
    const int road = LayerMask::NameToLayer("CityRoad");
    if (road >= 0) s.layers = LayerMask::Of(road);
  }
  std::string why;
  auto baked = NavMeshData::Bake(CollectGeometry(world_, s.layers), s, &why);
  if (!baked) Log::Warning("Scene \"{}\" has no navigation mesh: {}", scene, why);
  // A failed bake is stored as null too; that clears stale_ and keeps mesh() from baking again on
  // every call.
  SetMesh(std::move(baked));
  return mesh_.get();
}

void NavMeshSystem::Prepare() {
  const std::string& scene = world_.activeScene().name();
  const std::string name = StoredName(scene);
  std::shared_ptr<NavMeshData> loaded;
  if (Assets::IsSafeName(name)) {
    std::ifstream in(Assets::PathOf(name), std::ios::binary);
    if (in) {
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::string why;
      loaded = NavMeshData::Deserialize(bytes, &why);
      if (!loaded) Log::Error("{}: not a usable navigation mesh ({}); baking the scene instead", name, why);
    }
  }
  if (loaded) {
    SetMesh(std::move(loaded));
    return;
  }
  Log::Info("Scene \"{}\" has no stored navigation mesh; baking it from its road colliders", scene);
  Rebake();
}

NavMeshGeometry NavMeshSystem::CollectGeometry(World& world, LayerMask layers) {
  NavMeshGeometry g;
  for (Collider* c : world.FindObjectsOfType<Collider>()) {
    // Colliders attached to a rigidbody can move, while the mesh stays as baked, so they are left
    // out.
    if (!c->enabled() || c->isTrigger || c->attachedRigidbody() || !layers.Contains(c->sceneObject().layer())) continue;
    const Matrix4x4& m = c->transform().localToWorldMatrix();
    if (const auto* box = c->CastTo<BoxCollider>()) {
      Vector3 corners[8];
      for (int k = 0; k < 8; ++k) {
        // The bits of k pick the sign on each axis: k = 5 gives (0.5, -0.5, 0.5) times the size.
        const Vector3 s{(k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f};
        corners[k] = m.MultiplyPoint3x4(box->center + Vector3::Scale(box->size, s));
      }
      g.AddBox(corners);
    } else if (const auto* mc = c->CastTo<MeshCollider>(); mc && mc->sharedMesh) {
      const auto& v = mc->sharedMesh->vertices;
      const auto& t = mc->sharedMesh->triangles;
      for (size_t i = 0; i + 2 < t.size(); i += 3) {
        // One bad index drops just its own triangle; the rest of the mesh is still collected.
        if (t[i] < 0 || t[i + 1] < 0 || t[i + 2] < 0 || static_cast<size_t>(t[i]) >= v.size() ||
            static_cast<size_t>(t[i + 1]) >= v.size() || static_cast<size_t>(t[i + 2]) >= v.size())
          continue;
        g.AddTriangle(m.MultiplyPoint3x4(v[static_cast<size_t>(t[i])]),
                      m.MultiplyPoint3x4(v[static_cast<size_t>(t[i + 1])]),
                      m.MultiplyPoint3x4(v[static_cast<size_t>(t[i + 2])]));
      }
    }
  }
  return g;
}

NavMeshData* NavMesh::Current() {
  World* w = World::CurrentOrNull();
  return w ? NavMeshSystem::Of(*w).mesh() : nullptr;
}

bool NavMesh::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance) {
  hit = NavMeshHit{};
  NavMeshData* m = Current();
  // Written as a negation so that a NaN distance is refused as well.
  if (!m || !(maxDistance > 0)) return false;
  if (!m->SamplePosition(point, Vector3::one() * maxDistance, hit)) return false;
  // The search gets maxDistance along each axis, so a hit can lie farther off diagonally: with 2,
  // an offset of (2, 2, 0) is 2.83 away and is refused.
  if (hit.distance > maxDistance) {
    hit = NavMeshHit{};
    return false;
  }
  return true;
}

bool NavMesh::OnMesh(Vector3 point) {
  NavMeshData* m = Current();
  return m && m->OnMesh(point);
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
  path.Clear();
  NavMeshData* m = Current();
  return m && m->CalculatePath(from, to, path);
}

}  // namespace engine

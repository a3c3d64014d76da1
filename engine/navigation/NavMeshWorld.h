// NavMeshWorld: the level's navigation, a system of the runtime (see AddEngineSystems). Owns the one navigation mesh (a
// tiled Detour mesh in a tile cache), the crowd that moves the agents, and the bookkeeping of surfaces, agents and
// obstacles.
//
// Per frame:
//   Update      (after the components' Update) agents moved by game code are warped, changed
//               agent settings applied, the crowd steps by the scaled frame time, and the agents'
//               positions (and facing) are written to their transforms.
//   LateUpdate  (after routines, so that a block landing in a routine carves in the same frame)
//               carving obstacles are compared with what they carved: switched on, off, moved
//               beyond their threshold or resized; the changes are queued and the tile cache is
//               updated until it is up to date; if tiles were rebuilt every agent is re-queried
//               (stranded agents recovered, destinations planned again). In development runs the
//               mesh is drawn with debug lines.
// A surface bakes in its Start; any agent query before that in the same frame (another
// component's Start) bakes it first, so start order never matters.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshGeometry.h"

namespace engine {

// Detour stays behind these two: their headers are for the navigation module and its tests.
class NavCrowd;
class NavMeshAgent;
class NavMeshBakeCache;
class NavMeshObstacle;
class NavMeshSurface;
class TiledNavMesh;

class NavMeshWorld final : public System {
 public:
  static constexpr int kMaxAgents = 256;

  NavMeshWorld();
  ~NavMeshWorld() override;

  // Bakes the geometry into the level's mesh, replacing any earlier one; agents are placed on the
  // new mesh and carving obstacles cut again. On failure the earlier mesh is gone too and `error`
  // says why. `owner` is the surface the mesh belongs to (it goes when that surface does).
  bool Bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings, std::string* error = nullptr,
            const NavMeshSurface* owner = nullptr);
  void ClearMesh();
  TiledNavMesh* mesh() { return mesh_.get(); }
  // Bakes of the run, by their exact input: a level loaded again takes its layers from here.
  NavMeshBakeCache& bakeCache() { return *bakeCache_; }
  NavCrowd* crowd() { return crowd_.get(); }
  // Bumped whenever the mesh is replaced or removed; crowd indices and obstacle ids of an earlier
  // generation mean nothing.
  uint64_t generation() const { return meshGeneration_; }
  // Bakes the surfaces that are enabled but have not baked yet.
  void EnsureBaked();

  // Brings carving up to date now (LateUpdate does this every frame).
  void UpdateCarving();
  // Every mesh polygon as triangles, for a debug view.
  std::vector<Vector3> DebugTriangles() const;
  // The mesh's triangles drawn as lines over the level (the debug panel's switch); off by default.
  bool drawDebug = false;

  void Update() override;
  void LateUpdate() override;
  void OnComponentDestroyed(Component& c) override;

  // --- used by the navigation components ---
  void AddSurface(NavMeshSurface& s);
  void RemoveSurface(NavMeshSurface& s);
  void DropMeshOf(const NavMeshSurface& s);
  void AddAgent(NavMeshAgent& a);
  void RemoveAgent(NavMeshAgent& a);
  void PlaceAgent(NavMeshAgent& a);  // onto the mesh, when it is not on it
  void AddObstacle(NavMeshObstacle& o);
  void RemoveObstacle(NavMeshObstacle& o);

 private:
  void SyncObstacles();
  void DrawMesh();
  void Compact();

  std::unique_ptr<NavMeshBakeCache> bakeCache_;
  std::unique_ptr<TiledNavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  const NavMeshSurface* meshOwner_ = nullptr;  // compared only, never dereferenced
  uint64_t meshGeneration_ = 0;
  uint64_t drawnRevision_ = ~uint64_t{0};
  std::vector<std::pair<Vector3, Vector3>> debugLines_;
  std::vector<Ref<NavMeshSurface>> surfaces_;
  std::vector<Ref<NavMeshAgent>> agents_;
  std::vector<Ref<NavMeshObstacle>> obstacles_;
};

}  // namespace engine

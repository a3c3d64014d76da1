// Blocks and the finger in a running engine: a top-down orthographic camera over a floor, a 10×10
// grid at the origin whose westmost column is None, the finger, and blocks pressed and dragged
// through input scripts exactly as a player's pointer would.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "game/events/EEventType.h"
#include "game/events/EventHandle.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvent.h"
#include "game/gameplay/BlockFeedback.h"
#include "game/gameplay/CameraControl.h"
#include "game/gameplay/DragObject.h"
#include "game/gameplay/Finger.h"
#include "game/gameplay/GameHandler.h"
#include "game/gameplay/GridRenderer.h"
#include "game/input/Cheat.h"
#include "game/singletons/TestReset.h"
#include "game/top/GameController.h"
#include "tests/support/engine/World.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Follows a DragObject from press to landing. Script text moves the pointer while the runtime
// steps frames; the Finger takes the pressed block as its target, the block lifts, and on release
// its footprint is tested against the grid, so that it either lands snapped to cells or hangs
// waiting. Blocks stay disabled until the start camera event, which StartPlay raises after a first
// frame. Some state is static and outlives a runtime, so the fixture clears it around each test.
// The later tests cover dust and squash, the end of a level, the finger's start-up, the Space
// cheat and StaticEvent by itself.
constexpr int kGround = 8;
constexpr int kBlock = 9;

// Owns one runtime per test. script, grid and finger are plain pointers to things living in that
// runtime, so they must not be used after TearDown has reset it.
class BlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Tov::TestReset::All();
    GameHandler::ResetForTests();
    CameraControl::onStartCameraChangeComplete.Clear();
    engine::Debug::SetConsoleEcho(false);
    rt = std::make_unique<engine::Runtime>(engine::RuntimeConfig{});
    engine::AddEngineSystems(*rt);
    script = &engine::Runtime::Get<engine::InputScript>();

    GameObject& cam = GameObject::Create("Main Camera");
    cam.set_tag("MainCamera");
    cam.transform().set_position({0, 20, 0});
    // Looking straight down without perspective, a point's height does not shift its place on
    // screen, so a press at y 1 or y 2 falls on the same x and z.
    cam.transform().set_localEulerAngles({90, 0, 0});
    auto& c = cam.AddComponent<engine::Camera>();
    c.orthographic = true;
    c.orthographicSize = 8;

    GameObject& floor = GameObject::Create("Floor");
    floor.set_layer(kGround);
    // One unit thick and centred at -0.5, the floor has its top at y 0, so a block one unit high
    // rests with its centre at 0.5.
    floor.transform().set_position({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>().set_size({40, 1, 40});

    GameObject& gridGo = GameObject::Create("Grid");
    // Inactive while it is filled in, so the component does not start running before its mesh,
    // materials and tiles are in place.
    gridGo.SetActive(false);
    grid = &gridGo.AddComponent<GridRenderer>();
    grid->mesh = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Quad);
    for (auto* m : {&grid->mat_White, &grid->mat_Red, &grid->mat_Green}) *m = std::make_shared<engine::Material>();
    // The grid spans -5 to 5, so cell x has its centre at x - 4.5: column 0 covers -5 to -4, and
    // cell (7, 7) lies around (2.5, 2.5).
    for (int x = 0; x < 10; ++x) {
      for (int y = 0; y < 10; ++y) {
        auto t = std::make_shared<Tile>();
        t->x = x;
        t->y = y;
        t->defalutType = t->type = x == 0 ? Tile::Type::None : Tile::Type::White;
        if (x == 7 && y == 7) {  // the cell at (2.5, 2.5) marks where a block starts
          // defalutType keeps the mark for good, while type is what shows at the moment and
          // changes as blocks are held and let go.
          t->defalutType = Tile::Type::Red;
          t->type = Tile::Type::None;
        }
        grid->tiles.push_back(t);
      }
    }
    gridGo.SetActive(true);

    GameObject& fingerGo = GameObject::Create("Finger");
    finger = &fingerGo.AddComponent<Finger>();
    // One bit, 1 << 8 = 256: the floor's layer is in the mask and the blocks' layer 9 is not.
    finger->mask = 1 << kGround;

    downs = DragObject::OnDown.Add([this] { ++downCount; });
    ups = DragObject::OnUp.Add([this] { ++upCount; });
  }
  void TearDown() override {
    // The runtime goes first, while the static events its objects may still be attached to exist
    // as they were; the statics are cleared after it.
    rt.reset();
    DragObject::ResetForTests();
    CameraControl::onStartCameraChangeComplete.Clear();
    GameHandler::ResetForTests();
  }

  // Builds a block w cells along x and h along z. The same numbers set the scale, which gives the
  // collider its size, and width and height, which give the footprint, so the two agree.
  // DragObject is added last, when the components it works with are already on the object.
  DragObject& Block(const std::string& name, Vector3 at, int w, int h) {
    GameObject& go = GameObject::Create(name);
    go.set_layer(kBlock);
    go.transform().set_position(at);
    go.transform().set_localScale({static_cast<float>(w), 1, static_cast<float>(h)});
    go.AddComponent<engine::BoxCollider>();
    go.AddComponent<engine::Rigidbody>();
    go.AddComponent<engine::NavMeshObstacle>();
    go.AddComponent<engine::Outline>();
    auto& d = go.AddComponent<DragObject>();
    d.width = w;
    d.height = h;
    return d;
  }
  // The start camera move has finished: blocks take presses from now on.
  void StartPlay() {
    // The frame lets newly made blocks start up before the event that enables them is raised.
    rt->Frame();
    CameraControl::onStartCameraChangeComplete.Invoke();
  }
  // Runs a pointer script to its end and returns an empty string, or the text of a load error or
  // of the step that failed. At most limit frames are stepped. The pointer keeps its state between
  // calls, so one call may press and a later one move or release.
  std::string Play(const std::string& text, int limit = 2000) {
    std::string error;
    if (!script->LoadText(text, "block test", &error)) return error;
    for (int i = 0; i < limit && !script->finished() && !script->failed(); ++i) rt->Frame();
    return script->failed() ? script->failure() : std::string();
  }
  static Vector3 Pos(DragObject& d) { return d.transform().position(); }
  Tile& TileAt(int x, int y) { return *grid->TileAt(x, y); }

  std::unique_ptr<engine::Runtime> rt;
  engine::InputScript* script = nullptr;
  GridRenderer* grid = nullptr;
  Finger* finger = nullptr;
  StaticEvent::Id downs = 0, ups = 0;
  int downCount = 0, upCount = 0;
};

TEST_F(BlockTest, PressesWaitForTheStartCameraMove) {
  DragObject& b = Block("Block", {3.5f, 0.5f, 3.5f}, 1, 1);
  rt->Frame();
  EXPECT_FALSE(b.enabled());
  EXPECT_EQ(b.body->constraints(), DragObject::kConstraintsFrozen);
  EXPECT_FLOAT_EQ(b.body->mass(), DragObject::kMassResting);
  EXPECT_FLOAT_EQ(b.minPosY, 0.5f);
  // A held block rises to 1.5 above its resting height of 0.5.
  EXPECT_FLOAT_EQ(b.maxPosY, 2.0f);
  // The block is still disabled here, so a full press and release must leave no target, no
  // selection and no OnDown.
  ASSERT_EQ(Play("press-world 3.5 1 3.5\nframes 5\nrelease\nframes 2\n"), "");
  EXPECT_FALSE(Finger::target);
  EXPECT_FALSE(b.isSelect);
  EXPECT_EQ(downCount, 0);
  EXPECT_FLOAT_EQ(Pos(b).y, 0.5f);

  CameraControl::onStartCameraChangeComplete.Invoke();
  EXPECT_TRUE(b.enabled());
  ASSERT_EQ(Play("press-world 3.5 1 3.5\n"), "");
  EXPECT_EQ(Finger::target.get(), &b);
  EXPECT_TRUE(b.isSelect);
  EXPECT_EQ(downCount, 1);
  EXPECT_EQ(b.body->constraints(), DragObject::kConstraintsHeld);
  EXPECT_FLOAT_EQ(b.body->mass(), DragObject::kMassHeld);
  // While held, the block stops cutting its shape out of the navigation mesh; landing turns
  // carving back on.
  EXPECT_FALSE(b.obstacle->carving());
  EXPECT_EQ(b.outline->outlineColor, engine::Color::black());
  EXPECT_FLOAT_EQ(grid->mat_InstanceWhite->color.a, 0.5f);
}

TEST_F(BlockTest, AHeldBlockRisesAtFourteenUnitsASecond) {
  DragObject& b = Block("Block", {3.5f, 0.5f, 3.5f}, 1, 1);
  StartPlay();
  ASSERT_EQ(Play("press-world 3.5 1 3.5\n"), "");
  // Read after the press script has run, since the block may already have risen during its frames.
  const float y0 = Pos(b).y;
  rt->Frame();
  // A frame lasts 1/60 second, so one frame at 14 units a second lifts the block by about 0.233.
  EXPECT_NEAR(Pos(b).y - y0, 14.0f / 60.0f, 1e-4f);
  for (int i = 0; i < 10; ++i) rt->Frame();
  EXPECT_FLOAT_EQ(Pos(b).y, 2.0f);  // about 0.11 s for the 1.5 units, then held exactly there
}

// One release: the block's size, the point it is let go over and the cell-aligned place it must
// settle at.
struct Drop {
  int w, h;
  float x, z;          // released over
  float wantX, wantZ;  // settles at
};

TEST_F(BlockTest, ReleasedBlocksLandSnappedToWholeCellsAndCarve) {
  // An odd size centres on the middle of a cell, an even one on a line between cells. So 0.3 snaps
  // to 0.5 for width 1 but to 0.0 for width 2, and the 2x1 at (-1.2, 2.7) goes to x -1.0 and z
  // 2.5.
  const Drop drops[] = {{1, 1, 0.3f, 0.3f, 0.5f, 0.5f},
                        {2, 2, 0.3f, 0.3f, 0.0f, 0.0f},
                        {2, 1, -1.2f, 2.7f, -1.0f, 2.5f},
                        {3, 1, 1.4f, -3.3f, 1.5f, -3.5f}};
  float startX = -3.5f;
  for (const Drop& d : drops) {
    SCOPED_TRACE(std::to_string(d.w) + "x" + std::to_string(d.h));
    DragObject& b = Block("Block", {startX, 0.5f, -1.5f}, d.w, d.h);
    // Switched off by hand, so that carving being on at the end must come from the block's own
    // code and not from a leftover setting.
    b.gameObject().GetComponent<engine::NavMeshObstacle>()->set_carving(false);
    rt->Frame();
    CameraControl::onStartCameraChangeComplete.Invoke();
    // The count runs on through the cases, so each compares with its own starting value.
    const int ups0 = upCount;
    // The press hits the block's centre, so it follows the pointer without an offset. The 20
    // frames let it catch up before the release, and the 40 let it drop.
    const std::string s = "press-world " + std::to_string(startX) + " 1 -1.5\nmove-world " + std::to_string(d.x) +
                          " 1 " + std::to_string(d.z) + " 0.3\nframes 20\nrelease\nframes 40\n";
    ASSERT_EQ(Play(s), "");
    EXPECT_FALSE(b.isSelect);
    EXPECT_FALSE(Finger::target);
    EXPECT_EQ(upCount, ups0 + 1);
    EXPECT_NEAR(Pos(b).x, d.wantX, 1e-4f);
    EXPECT_NEAR(Pos(b).z, d.wantZ, 1e-4f);
    EXPECT_FLOAT_EQ(Pos(b).y, 0.5f);
    EXPECT_EQ(b.body->constraints(), DragObject::kConstraintsFrozen);
    EXPECT_FLOAT_EQ(b.body->mass(), DragObject::kMassResting);
    EXPECT_TRUE(b.obstacle->carving());
    EXPECT_EQ(b.outline->outlineColor, engine::Color::white());
    EXPECT_FLOAT_EQ(grid->mat_InstanceWhite->color.a, 0.0f);
    // Destroyed at once, so this block is gone before the next case puts its own on the same
    // starting spot.
    GameObject::DestroyImmediate(&b.gameObject());
  }
}

TEST_F(BlockTest, AFootprintOverNoneCellsWaitsLiftedUntilItLeavesThem) {
  DragObject& b = Block("Block", {1.0f, 0.5f, 0.5f}, 2, 1);
  StartPlay();
  // Columns x −5..−4 are None: a 2×1 block released at x −3.9 covers one of them.
  ASSERT_EQ(Play("press-world 1 1 0.5\nmove-world -3.9 1 0.5 0.3\nframes 20\nrelease\nframes 30\n"), "");
  // Released at -3.9, the block snaps to -4 and would cover -5 to -4, which is None, and -4 to -3.
  // It therefore stays selected and lifted, and OnUp is held back until it really lands.
  EXPECT_TRUE(b.isSelect);
  EXPECT_TRUE(b.IsWaitingToLand());
  EXPECT_FALSE(b.CheckIsInside());
  EXPECT_FLOAT_EQ(Pos(b).y, 2.0f);
  EXPECT_EQ(upCount, 0);
  EXPECT_FALSE(Finger::target);  // nobody drives it any more

  // Pressing the waiting block cancels the waiting: carried onto good cells and still held, it
  // does not land; only the next release starts a new landing.
  ASSERT_EQ(Play("press-world -3.9 2 0.5\nmove-world -2 2 0.5 0.2\nframes 20\n"), "");
  EXPECT_FALSE(b.IsWaitingToLand());
  EXPECT_TRUE(b.CheckIsInside());
  EXPECT_TRUE(b.isSelect);
  EXPECT_EQ(upCount, 0);
  // Taking hold of the waiting block raises OnDown a second time, while OnUp comes once, at the
  // landing: two presses, one release.
  EXPECT_EQ(downCount, 2);
  ASSERT_EQ(Play("release\nframes 30\n"), "");
  EXPECT_FALSE(b.isSelect);
  EXPECT_EQ(upCount, 1);
  EXPECT_NEAR(Pos(b).x, -2.0f, 1e-4f);
}

TEST_F(BlockTest, AWaitingBlockLandsTheMomentItsFootprintPassesAndOutsideTheGridAlwaysPasses) {
  DragObject& b = Block("Block", {1.5f, 0.5f, 0.5f}, 1, 1);
  StartPlay();
  ASSERT_EQ(Play("press-world 1.5 1 0.5\nmove-world -4.5 1 0.5 0.3\nframes 20\nrelease\nframes 5\n"), "");
  // x -4.5 is the middle of the None column, so a 1x1 block has no good cell under it.
  ASSERT_TRUE(b.IsWaitingToLand());
  // Pushed off the None column (as a collision would), it lands at the next test.
  b.transform().set_position({-7.2f, 2.0f, 0.5f});
  ASSERT_EQ(Play("frames 30\n"), "");
  EXPECT_FALSE(b.isSelect);
  EXPECT_EQ(upCount, 1);
  EXPECT_FLOAT_EQ(Pos(b).y, 0.5f);
  EXPECT_NEAR(Pos(b).x, -7.5f, 1e-4f);  // snapping goes on outside the grid
}

// One landing attempt next to or over a resting block. highlight has one letter per footprint
// cell, w times h in total, and also decides which result the test expects.
struct Overlap {
  const char* what;
  int w, h;
  float x, z;             // the moving block is let go over this point
  const char* highlight;  // its footprint's cells as they show, x outer, z inner: G green, R red
};

TEST_F(BlockTest, ABlockNeverLandsOnCellsAnotherBlockHolds) {
  // A 1x1 rests on the cell around (3.5, -1.5); the moving block starts far from it.
  const Overlap drops[] = {
      {"the 2x1 over the 1x1 and the cell west of it", 2, 1, 3.0f, -1.5f, "GR"},  // would share x 3..4
      {"the 2x1 over the 1x1 and the cell east of it", 2, 1, 4.0f, -1.5f, "RG"},
      {"the 2x2 over a corner of the 1x1", 2, 2, 3.0f, -1.0f, "GGRG"},
      {"a 1x1 onto the 1x1", 1, 1, 3.5f, -1.5f, "R"},
      {"the 2x1 beside the 1x1", 2, 1, 2.0f, -1.5f, "GG"},
      {"the 2x2 just north of the 1x1", 2, 2, 3.0f, 0.0f, "GGGG"},
  };
  // In the case of the 2x2 over (3, -1), the columns are 2 to 3 and 3 to 4 and the rows -2 to -1
  // and -1 to 0. The resting block holds column 3 to 4, row -2 to -1, the third cell visited,
  // hence GGRG.
  for (const Overlap& d : drops) {
    SCOPED_TRACE(d.what);
    DragObject& resting = Block("Resting", {3.5f, 0.5f, -1.5f}, 1, 1);
    DragObject& b = Block("Moving", {-2.0f, 0.5f, 3.5f}, d.w, d.h);
    rt->Frame();
    CameraControl::onStartCameraChangeComplete.Invoke();
    const int ups0 = upCount;
    const std::string carry =
        "press-world -2 1 3.5\nmove-world " + std::to_string(d.x) + " 1 " + std::to_string(d.z) + " 0.3\nframes 30\n";
    ASSERT_EQ(Play(carry), "");
    b.transform().set_position({d.x, Pos(b).y, d.z});  // exactly over the point, as the pointer nearly is
    // Speed left over from the carry would move the block off the exact point before the release.
    b.body->set_velocity(Vector3::zero());
    std::string shown;
    // Collected while the block is still held, visiting its footprint as if it were to land here;
    // HighlightOf gives the colour a cell would show for this block.
    grid->grid->TriggerGridObjectsChanged(Pos(b), d.w, d.h,
                                          [&](Tile& t) { shown += b.HighlightOf(t) == Tile::Type::Green ? 'G' : 'R'; });
    ASSERT_EQ(Play("release\nframes 30\n"), "");
    EXPECT_EQ(shown, d.highlight);
    // A single red cell is enough to stop the landing, so the expected branch follows from the
    // letters.
    if (shown.find('R') == std::string::npos) {
      EXPECT_FALSE(b.isSelect);
      EXPECT_EQ(upCount, ups0 + 1);
      EXPECT_EQ(b.outline->outlineColor, DragObject::kOutlinePlaced);
    } else {
      // Lifted, marked as a block that cannot land, until it is moved where it may.
      EXPECT_TRUE(b.IsWaitingToLand());
      EXPECT_FLOAT_EQ(Pos(b).y, 2.0f);
      EXPECT_EQ(upCount, ups0);
      EXPECT_EQ(b.outline->outlineColor, DragObject::kOutlineCannotLand);
      EXPECT_FALSE(b.obstacle->carving());
      // Pressed at y 2, where the waiting block hangs.
      const std::string away = "press-world " + std::to_string(d.x) + " 2 " + std::to_string(d.z) + "\nframes 2\n";
      ASSERT_EQ(Play(away), "");
      EXPECT_EQ(b.outline->outlineColor, DragObject::kOutlineCannotLand) << "held where it cannot land";
      ASSERT_EQ(Play("move-world -2 2 3.5 0.3\nframes 30\n"), "");
      // The outline changes as soon as the held block is over free cells, before it is let go.
      EXPECT_EQ(b.outline->outlineColor, DragObject::kOutlineHeld);
      ASSERT_EQ(Play("release\nframes 30\n"), "");
      EXPECT_FALSE(b.isSelect);
      EXPECT_EQ(upCount, ups0 + 1);
      EXPECT_EQ(b.outline->outlineColor, DragObject::kOutlinePlaced);
    }
    // The resting block must not have been pushed aside by the one above it.
    EXPECT_FLOAT_EQ(Pos(resting).x, 3.5f);
    GameObject::DestroyImmediate(&b.gameObject());
    // The resting block goes too, so that its cell is free again when the next case creates a new
    // one.
    GameObject::DestroyImmediate(&resting.gameObject());
  }
}

TEST_F(BlockTest, ABlockHoldsItsCellsFromItsLandingOnAndNoneWhileHeldOrWaiting) {
  DragObject& a = Block("A", {-2.5f, 0.5f, 2.5f}, 1, 1);
  DragObject& b = Block("B", {2.5f, 0.5f, 2.5f}, 1, 1);
  StartPlay();
  const Vector3 spot{0.5f, 0.5f, -1.5f};
  // B stays where it is and serves as a probe: CanLandAt asks whether its footprint would be
  // accepted at a place without moving it.
  EXPECT_TRUE(b.CanLandAt(spot));
  EXPECT_FALSE(b.CanLandAt({-2.5f, 0.5f, 2.5f}));  // where A rests
  ASSERT_EQ(Play("press-world -2.5 1 2.5\nmove-world 0.5 1 -1.5 0.3\nframes 30\n"), "");
  a.transform().set_position({spot.x, Pos(a).y, spot.z});
  a.body->set_velocity(Vector3::zero());
  EXPECT_TRUE(b.CanLandAt(spot)) << "a held block holds no cell";
  EXPECT_TRUE(b.CanLandAt({-2.5f, 0.5f, 2.5f})) << "nor the one it was lifted from";
  // One frame is enough for A to be let go but too short for the drop from y 2 to 0.5, which
  // catches it in between.
  ASSERT_EQ(Play("release\nframes 1\n"), "");
  ASSERT_FALSE(a.isSelect);
  ASSERT_GT(Pos(a).y, a.minPosY) << "still dropping";
  // If the cells were held only from touchdown, a second block could be let go over the same spot
  // during the drop.
  EXPECT_FALSE(b.CanLandAt(spot)) << "a landing block holds the cells it drops to";
  ASSERT_EQ(Play("frames 20\n"), "");
  EXPECT_FALSE(b.CanLandAt(spot));
  EXPECT_TRUE(b.CanLandAt({-2.5f, 0.5f, 2.5f}));
}

TEST_F(BlockTest, AnOffCentreGrabKeepsItsOffsetForTheWholeDrag) {
  DragObject& b = Block("Block", {3.5f, 0.5f, 3.5f}, 1, 1);
  StartPlay();
  ASSERT_EQ(Play("press-world 3.8 1 3.3\nmove-world 0.8 1 -1.2 0.4\nframes 30\n"), "");
  // The offset is the block's centre minus the grab point: 3.5 - 3.8 = -0.3 in x and 3.5 - 3.3 =
  // 0.2 in z. With the pointer at (0.8, -1.2) the block is at (0.5, -1.0), not snapped because it
  // is still held.
  EXPECT_NEAR(Pos(b).x, 0.5f, 0.02f);
  EXPECT_NEAR(Pos(b).z, -1.0f, 0.02f);
  EXPECT_NEAR(finger->offset.x, -0.3f, 1e-3f);
  EXPECT_NEAR(finger->offset.z, 0.2f, 1e-3f);
  // Grabbed dead centre the offset is zero, and stays zero while the pointer runs ahead.
  ASSERT_EQ(Play("release\nframes 30\npress-world 0.5 1 -1.5\nmove-world -2.5 1 1.5 0.2\nframes 30\n"), "");
  EXPECT_NEAR(Pos(b).x, -2.5f, 0.02f);
  EXPECT_NEAR(Pos(b).z, 1.5f, 0.02f);
  ASSERT_EQ(Play("release\nframes 2\n"), "");
  // Letting go sets the offset back to zero, so nothing carries over to the next grab.
  EXPECT_EQ(finger->offset, Vector3::zero());
}

// A start cell shows red while its block is held (where it came from) and stops once the block is let
// go anywhere: a level's field does not stay marked with every spot a block ever left.
TEST_F(BlockTest, RedCellsShowWhileTheirBlockIsHeldAndHideOnceItIsLetGo) {
  // A starts on cell (7, 7), the Red-default one, and B on an ordinary cell.
  DragObject& a = Block("A", {2.5f, 0.5f, 2.5f}, 1, 1);
  DragObject& b = Block("B", {-2.5f, 0.5f, -2.5f}, 1, 1);
  StartPlay();
  EXPECT_EQ(TileAt(7, 7).type, Tile::Type::None);
  ASSERT_EQ(Play("press-world 2.5 1 2.5\n"), "");
  EXPECT_EQ(TileAt(7, 7).type, Tile::Type::Red);
  ASSERT_EQ(Play("move-world 1.5 1 -0.5 0.2\nframes 20\n"), "");
  EXPECT_EQ(TileAt(7, 7).type, Tile::Type::Red) << "held: the cell it left still shows";
  ASSERT_EQ(Play("release\nframes 30\n"), "");
  EXPECT_EQ(TileAt(7, 7).type, Tile::Type::None) << "let go elsewhere: the start cell is plain again";
  // The block was let go over (1.5, -0.5), which is cell (1.5 + 4.5, -0.5 + 4.5) = (6, 4).
  EXPECT_EQ(TileAt(6, 4).type, Tile::Type::White);  // only Red-default cells change
  // B is carried onto the marked cell, which is free since A left it: landing there must not turn
  // it red either.
  ASSERT_EQ(Play("press-world -2.5 1 -2.5\nmove-world 2.5 1 2.5 0.3\nframes 20\nrelease\nframes 30\n"), "");
  EXPECT_EQ(TileAt(7, 7).type, Tile::Type::None);
  EXPECT_NEAR(Pos(b).x, 2.5f, 1e-4f);
  (void)a;
}

TEST_F(BlockTest, DustPuffsAtTheFootWhereABlockIsPickedUpAndWhereItLandsThenGo) {
  DragObject& b = Block("Block", {3.5f, 0.5f, 3.5f}, 1, 1);
  auto& feedback = b.gameObject().AddComponent<BlockFeedback>();
  // Both effects use the same prefab, so puffs() cannot tell them apart; the test separates them
  // by place and time.
  feedback.pickUpEffect = feedback.dropEffect = engine::PrefabRef{"DustPuff"};
  StartPlay();
  auto puffs = [] {
    std::vector<Vector3> at;
    for (auto* ps : engine::FindObjectsOfType<engine::ParticleSystem>()) at.push_back(ps->transform().position());
    return at;
  };
  ASSERT_EQ(Play("frames 5\n"), "");
  EXPECT_TRUE(puffs().empty()) << "resting blocks raise no dust";
  ASSERT_EQ(Play("press-world 3.5 1 3.5\nframes 2\n"), "");
  // The puff is at y 0, the foot of the block, although the block's centre rested at 0.5.
  ASSERT_EQ(puffs(), (std::vector<Vector3>{{3.5f, 0, 3.5f}}));
  // Held long enough for the pick-up puff to end, so the one found after the release must come
  // from the landing.
  ASSERT_EQ(Play("move-world 5.5 1 5.5 0.2\nframes 50\n"), "");
  EXPECT_TRUE(puffs().empty()) << "the puff cleans up after itself";
  ASSERT_EQ(Play("release\nframes 30\n"), "");
  ASSERT_TRUE(b.IsResting());
  EXPECT_EQ(puffs(), (std::vector<Vector3>{{5.5f, 0, 5.5f}}));
  ASSERT_EQ(Play("frames 60\n"), "");
  EXPECT_TRUE(puffs().empty());
}

TEST_F(BlockTest, ALiftStretchesAndALandingSquashesTheDrawingOnlyThenItRests) {
  DragObject& b = Block("Block", {3.5f, 0.5f, 3.5f}, 2, 1);
  b.gameObject().AddComponent<engine::MeshFilter>().sharedMesh = engine::Mesh::Primitive(engine::PrimitiveType::Cube);
  auto& r = b.gameObject().AddComponent<engine::MeshRenderer>();
  b.gameObject().AddComponent<BlockFeedback>();
  StartPlay();
  // The pivot is the bottom of the unit cube, so stretching and squashing keep the foot in place
  // instead of growing both ways from the centre.
  EXPECT_EQ(r.drawPivot, (Vector3{0, -0.5f, 0}));
  float tallest = 1, flattest = 1;
  // Runs a script, then samples 30 more frames. Frames stepped inside the script are not sampled,
  // so the movement of interest has to fall after its end.
  auto watch = [&](const std::string& script) {
    ASSERT_EQ(Play(script), "");
    for (int i = 0; i < 30; ++i) {
      rt->Frame();
      tallest = std::max(tallest, r.drawScale.y);
      flattest = std::min(flattest, r.drawScale.y);
      // The effect must stay in drawScale: a change of the transform would resize the collider as
      // well.
      EXPECT_EQ(b.transform().localScale(), (Vector3{2, 1, 1})) << "the collider keeps its size";
    }
  };
  watch("press-world 3.5 1 3.5\n");
  EXPECT_GT(tallest, 1.15f);
  EXPECT_EQ(r.drawScale, Vector3::one()) << "at rest once the wobble is over";
  // The wobble after the lift may have gone below 1, so the minimum starts afresh for the landing.
  flattest = 1;
  watch("move-world 5.5 1 5.5 0.2\nframes 10\nrelease\nframes 8\n");
  EXPECT_TRUE(b.IsResting());
  EXPECT_LT(flattest, 0.85f);
  EXPECT_EQ(r.drawScale, Vector3::one());
}

TEST_F(BlockTest, TheEndOfTheLevelFreezesBlocksAndTheyIgnorePresses) {
  DragObject& b = Block("Block", {3.5f, 0.5f, 3.5f}, 1, 1);
  StartPlay();
  for (EEventType outcome : {EEventType::Game_Win, EEventType::Game_Lose}) {
    // The first outcome disabled the block, so it is enabled by hand to show that the second one
    // disables it too.
    b.set_enabled(true);
    EventManager::Instance().TriggerEvent(GameEvent(outcome));
    EXPECT_FALSE(b.enabled());
    EXPECT_EQ(b.body->constraints(), DragObject::kConstraintsFrozen);
  }
  ASSERT_EQ(Play("press-world 3.5 1 3.5\nmove-world 0 1 0 0.2\nframes 10\nrelease\nframes 5\n"), "");
  EXPECT_FALSE(Finger::target);
  EXPECT_EQ(downCount, 0);
  EXPECT_FLOAT_EQ(Pos(b).x, 3.5f);
}

TEST_F(BlockTest, TheFingerRegistersAndClearsTheFieldBeforePlay) {
  // Made visible before the first frame, so that an alpha of 0 afterwards must come from start-up
  // and not from the initial value.
  grid->SetWhiteMatAlpha(0.7f);
  rt->Frame();
  EXPECT_EQ(GameHandler::Finger.get(), finger);
  EXPECT_FLOAT_EQ(grid->mat_InstanceWhite->color.a, 0.0f);
  // A press on the bare floor drives nothing and leaves the field hidden.
  ASSERT_EQ(Play("press-world 1 0 1\nframes 3\n"), "");
  EXPECT_FLOAT_EQ(grid->mat_InstanceWhite->color.a, 0.0f);
  EXPECT_FALSE(Finger::target);
}

TEST_F(BlockTest, SpaceStartsItsOwnReadyLevelOnceAndLeavesTheTableWithItsFinger) {
  int playing = 0;
  // The handler counts a start and returns true in one expression, as the count is above 0 after
  // the increment.
  EventManager::Instance().AddListener(EEventType::Game_Playing, EventHandle([&](IEvent&) { return ++playing > 0; }));
  rt->Frame();
  // The level is left: its finger goes, and the next level's finger registers.
  GameObject::DestroyImmediate(&finger->gameObject());
  // The finger takes its Space entry out of the static table when it is destroyed; otherwise the
  // next level's finger would make a second entry.
  EXPECT_TRUE(Cheat::cheats[engine::KeyCode::Space].empty());
  GameObject::Create("Finger of the next level").AddComponent<Finger>();
  rt->Frame();
  ASSERT_EQ(Cheat::cheats[engine::KeyCode::Space].size(), 1u);
  // A copy of the action, so the calls below do not depend on the table staying unchanged.
  const CheatAction space = Cheat::cheats[engine::KeyCode::Space].front();
  space();
  EXPECT_EQ(playing, 0) << "not before the level is ready";
  // GamePrepare is the state from which Space starts the level; before it, while playing and after
  // a win the call does nothing.
  GameController::Instance().ChangeState(EGameState::GamePrepare);
  space();
  EXPECT_EQ(playing, 1);
  EXPECT_TRUE(GameController::Instance().IsPlaying()) << "through the playing state";
  space();
  GameController::Instance().ChangeState(EGameState::GameWin);
  space();
  EXPECT_EQ(playing, 1) << "a started or ended level is not started again";
}

TEST(StaticEventTest, OwnedHandlersGoWithTheirOwnerAndHandlersMayRemoveThemselves) {
  test_support::World world;
  StaticEvent e;
  std::string calls;
  GameObject& owner = GameObject::Create("Enemy");
  // Tied to the owner object, so destroying that object removes the handler without a call to
  // Remove.
  e.Add(&owner, [&] { calls += "o"; });
  StaticEvent::Id self = 0;
  // Removes itself in the middle of Invoke; the handler after it must still get its turn, which
  // the l in the result shows.
  self = e.Add([&] {
    calls += "s";
    e.Remove(self);
  });
  const StaticEvent::Id later = e.Add([&] { calls += "l"; });
  e.Add([&] { throw std::runtime_error("boom"); });
  e.Add([&] { calls += "t"; });  // still runs after a handler that threw
  e.Invoke();
  // Handlers run in the order they were added, and the exception from the fourth does not reach
  // the caller of Invoke.
  EXPECT_EQ(calls, "oslt");
  GameObject::DestroyImmediate(&owner);
  EXPECT_TRUE(e.Remove(later));
  // Remove reports whether the id was still there, so a second call with the same id returns
  // false.
  EXPECT_FALSE(e.Remove(later));
  calls.clear();
  e.Invoke();
  EXPECT_EQ(calls, "t");
  // The handler that throws stays registered along with t; o left with its owner, s removed itself
  // and l was removed by id.
  EXPECT_EQ(e.Count(), 2u);
  // An empty handler is refused and gets id 0, the value the tests also use for an id not yet
  // assigned.
  EXPECT_EQ(e.Add(nullptr), 0u);
}

}  // namespace

/*
 * Builds levels from inline JSON through the parser and the level builder, then looks up the
 * resulting components to see that each value landed in the right place. The data root has to be
 * set before building, and one step is run before the checks so that the parts have started. The
 * first test covers props and the links between them by id; the second covers how the mode changes
 * what the player carries.
 */
#include <gtest/gtest.h>

#include "content/levelbuilder.h"
#include "content/levelfile.h"
#include "engine/core/findobjects.h"
#include "engine/core/resources.h"
#include "engine/physics/physics.h"
#include "engine/testing/harness.h"
#include "game/props/bom.h"
#include "game/props/buttonpress.h"
#include "game/props/fallbox.h"
#include "game/props/movingobstacle.h"
#include "game/props/rope2dcreator.h"
#include "game/props/trapbutton.h"
#include "game/weapons/nadeweapon.h"
#include "game/weapons/thrownade.h"

namespace {

// Every level prop from its file entry: parameters, references and points
// reach the parts they are meant for.
TEST(LevelProps, BuiltAsTheFileSays) {
  eng::testing::Harness h;
  eng::Resources::SetDataRoot(RICOCHET_SOURCE_DATA);
  std::string error;
  auto data = levelfile::Parse(R"({
    "shots": 4, "player": {"x": -9, "y": -6},
    "walls": [{"id": "door", "x": 3, "y": 0, "w": 0.3, "h": 3}, {"id": "spikes", "x": 5, "y": 0, "w": 1, "h": 0.3}],
    "boxes": [{"id": "load", "tag": "Box", "x": 2, "y": 1}, {"tag": "FallBox", "x": 6, "y": 3}],
    "enemies": [{"x": 6, "y": -6}],
    "props": [
      {"id": "b1", "template": "Bomb", "x": 4, "y": -6, "params": {"Bom.radius": 2.5}},
      {"template": "Switch", "x": 0, "y": -6, "refs": {"bom": "b1", "remove": "door", "reveal": "spikes"}},
      {"template": "MovingObstacle", "x": -2, "y": 2, "points": [[-4, 2], [0, 2], [2, 4]], "params": {"MovingObstacle.speed": 3}},
      {"template": "Rope", "x": 2, "y": 5, "points": [[2, 5], [2, 1.5]], "params": {"Rope2DCreator.segmentsCount": 5},
       "refs": {"load": "load"}},
      {"template": "TrapButton", "x": -5, "y": 0, "w": 2, "h": 0.3}
    ]
  })",
                               "inline", &error);
  ASSERT_TRUE(data) << error;
  // BuildLevel works on the parsed data, so a parse failure has to end the test before this
  // dereference.
  eng::GameObject* level = content::BuildLevel(*data);
  ASSERT_TRUE(level);
  h.Step();

  auto* bomb = eng::FindObjectOfType<Bom>();
  ASSERT_TRUE(bomb);
  EXPECT_EQ(bomb->radius, 2.5f);
  auto* press = eng::FindObjectOfType<ButtonPress>();
  ASSERT_TRUE(press);
  // The switch names the bomb by its id "b1", and the builder turns that into a pointer to the
  // component.
  EXPECT_EQ(press->bom.get(), bomb);
  // "remove" ends up in trapObject1 and "reveal" in trapObject2, which starts inactive. Swapping
  // the two would make the switch hide the spikes and show the door.
  EXPECT_EQ(press->trapObject1->name(), "Wall door");
  EXPECT_FALSE(press->trapObject2->activeSelf()) << "revealed only by the switch";

  auto* mover = eng::FindObjectOfType<MovingObstacle>();
  ASSERT_TRUE(mover);
  EXPECT_EQ(mover->speed, 3);
  ASSERT_EQ(mover->waysPoint.size(), 3u);
  EXPECT_EQ(mover->waysPoint[2]->position(), eng::Vector3(2, 4, 0));
  // From where the entry puts it toward the second point, one frame on.
  EXPECT_NEAR(mover->transform()->position().x, -2 + 3.0f / 60, 1e-4f);
  // The mover starts at its entry's x of -2, not at its first point at -4, and heads for point 1
  // at x 0. At speed 3 one frame of 1/60 s takes it to -1.95.
  EXPECT_EQ(mover->pointIndex, 1);

  auto* rope = eng::FindObjectOfType<Rope2DCreator>();
  ASSERT_TRUE(rope);
  // Both ends of the rope carry a segment: of the five, the first sits at y 5 and the last at y
  // 1.5.
  ASSERT_EQ(rope->segments.size(), 5u);
  EXPECT_NEAR(rope->segments[0]->position().y, 5, 1e-4f);
  EXPECT_NEAR(rope->segments[4]->position().y, 1.5f, 1e-4f) << "the last one on the far point";
  auto* load = level->transform()->Find("Box load");
  ASSERT_TRUE(load);
  auto* hinge = load->gameObject()->GetComponent<eng::HingeJoint2D>();
  ASSERT_TRUE(hinge);
  // The load hangs from the last segment, so its hinge must be joined to that segment's body and
  // not to another one.
  EXPECT_EQ(hinge->connectedBody(), rope->segments[4]->gameObject()->GetComponent<eng::Rigidbody2D>());

  auto* trap = eng::FindObjectOfType<TrapButton>();
  ASSERT_TRUE(trap);
  // The pressed position lies one button height below the entry: y 0 minus h 0.3.
  EXPECT_NEAR(trap->pressedPosition->position().y, -0.3f, 1e-4f);
  EXPECT_TRUE(eng::FindObjectOfType<FallBox>()) << "a held metal box falls when shot";
}

TEST(LevelProps, TheGrenadeLevelPlayerThrowsTheLevelsGrenades) {
  eng::testing::Harness h;
  eng::Resources::SetDataRoot(RICOCHET_SOURCE_DATA);
  std::string error;
  auto data = levelfile::Parse(R"({"shots": 3, "player": {"x": -9, "y": -6}, "enemies": [{"x": 6, "y": -6}]})", "inline", &error);
  ASSERT_TRUE(data) << error;
  // The mode is not part of this JSON, so it is set on the parsed data, and that must happen
  // before BuildLevel for the player to get grenades.
  data->mode = GameMode::Nade;
  content::BuildLevel(*data);
  h.Step();
  auto* player = eng::GameObject::FindWithTag("Player");
  ASSERT_TRUE(player);
  // The object keeps the name Gun in this mode, so the component is what tells the two kinds of
  // player apart.
  EXPECT_TRUE(player->transform()->Find("ArmWithGun/Gun")->gameObject()->GetComponent<NadeWeapon>());
  EXPECT_TRUE(player->transform()->Find("ArmWithGun/Nade")->gameObject()->GetComponent<ThrowNade>());
}

}  // namespace

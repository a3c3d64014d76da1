/*
 * Boots a bare runtime, creates one object at the origin and runs one frame.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

TEST(Runtime, Boots) {
  engine::Runtime rt({});
  auto& go = engine::GameObject::Create("A");
  EXPECT_EQ(go.transform().position(), engine::Vector3::zero());
  rt.Frame();
}

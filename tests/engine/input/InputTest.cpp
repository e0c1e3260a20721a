#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "support/TestRuntime.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;

namespace {

struct InputTest : ::testing::Test {
  testing_support::TestRuntime rt;
  Input& input = rt.rt().GetSystem<Input>();
};

}  // namespace

// A press and release that arrive between two frames must still show as a click.
TEST_F(InputTest, PressAndReleaseInOneFrameSpreadOverTwo) {
  input.QueuePointerDown({10, 20});
  input.QueuePointerUp({12, 22});
  rt.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(10, 20));
  rt.Frames(1);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(12, 22));
  rt.Frames(1);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, FirstFingerDrivesThePrimaryPointerAndDeltasSumMoves) {
  input.QueueFingerDown(0, {100, 100});
  input.QueueFingerDown(1, {300, 100});
  rt.Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(100, 100));

  // Two moves in one frame: the delta is the whole way since the last frame.
  input.QueueFingerMove(1, {310, 100});
  input.QueueFingerMove(1, {330, 90});
  rt.Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vec2(30, -10));
  EXPECT_EQ(Input::mousePosition(), Vec2(100, 100));  // the second finger is not the pointer

  input.QueueFingerUp(1, {330, 90});
  rt.Frames(1);
  EXPECT_EQ(Input::touchCount(), 2);  // a lifted finger is reported in the frame it ends
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButton(0));
  rt.Frames(1);
  EXPECT_EQ(Input::touchCount(), 1);

  input.QueueFingerUp(0, {105, 100});
  rt.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(105, 100));
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch, no crash
}

TEST_F(InputTest, KeysByLowerCaseNameAndReleaseAllOnFocusLoss) {
  input.QueueKeyDown("Space");
  input.QueuePointerDown({1, 1}, 1);
  input.QueueFingerDown(0, {5, 5});
  rt.Frames(1);
  EXPECT_TRUE(Input::GetKeyDown("space"));
  EXPECT_TRUE(Input::GetKey("SPACE"));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));

  input.QueueReleaseAll();
  rt.Frames(1);
  EXPECT_TRUE(Input::GetKeyUp("space"));
  EXPECT_FALSE(Input::GetKey("space"));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  rt.Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

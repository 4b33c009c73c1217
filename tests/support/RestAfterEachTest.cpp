// Tests of the screens share one program: each finds the screens as a fresh program has
// them, whatever the test before it played (a match, a walk through the game).
#include <gtest/gtest.h>

#include "support/ScreensRest.h"

namespace {

class RestAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { PutScreensToRest(); }
};

const bool gRestAfterEachTest =
    (testing::UnitTest::GetInstance()->listeners().Append(new RestAfterEachTest), true);

} // namespace

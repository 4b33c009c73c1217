// Test fixtures over the world builder (support/World.h).
#pragma once
#include <gtest/gtest.h>

#include "data/LoadError.h"
#include "rules/Random.h"
#include "support/TestSupport.h"
#include "support/World.h"

// A game of the default data set: its catalogue loaded once for the suite, and before
// each test this machine's own state put to a fresh local game's and the data set's
// first scenario loaded as the game loads it.
class DataSetWorldTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { sCatalogueLoaded = LoadDataSet(); }
    static void TearDownTestSuite() { ReleaseDataSet(); }

    void SetUp() override
    {
        ASSERT_TRUE(sCatalogueLoaded) << "the data set's catalogue does not load";
        ResetLocalGameState(12345);
        ASSERT_TRUE(LoadWorldScenario()) << gLastLoadError;
    }
    void TearDown() override
    {
        gDiceRecord = 0;
        gDiceReplay = 0;
        gEditorDeploy = 0;
        gCurrentPlayer = -1;
        gActiveUnit = -1;
    }

    static inline bool sCatalogueLoaded = false;
};

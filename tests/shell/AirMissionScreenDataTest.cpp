// Covers Src/shell/Airscrn.cpp (its table against the data set).
// The air mission screen's table against the data set: every picture a button can show
// in each of its states (the experience boxes at every level), every text the screen
// and the flights print, and the panel pictures.
#include <gtest/gtest.h>

#include <string>

#include "data/Text.h"
#include "engine/Hotspot.h"
#include "engine/Shape.h"
#include "shell/Airscrn.h"
#include "shell/Init.h"
#include "support/InterfaceData.h"

namespace {

using AirMissionScreenData = InterfaceDataTest;

} // namespace

TEST_F(AirMissionScreenData, EveryEntryShowsItsPicturesAndHelp)
{
    for (int16_t i = 0; i < AIR_MISSION_ENTRIES; ++i) {
        const HotspotRecord& h = gAirMissionButtons[size_t(i)];
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_TRUE(h.hover);
    }
    EXPECT_EQ(gAirMissionButtons[AIR_MISSION_ENTRIES].flags, HOTSPOT_END);
    for (int level = 0; level <= 6; ++level)
        ExpectButtonPictures(186 + level);
    // The mission buttons fill their places; Fly is a small button.
    int16_t n = 266;
    const ShapeSet* set = GetButtonShape(&n);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->images[n + gButtonNormalOffset].width, 65);
    EXPECT_EQ(set->images[n + gButtonNormalOffset].height, 41);
}

TEST_F(AirMissionScreenData, PicturesAndTextsTheScreenAndTheFlightsUse)
{
    EXPECT_TRUE(HasImage(&gShapesAirset, 0));
    EXPECT_TRUE(HasImage(&gShapesAirset, 4));
    for (int line : {192, 440, 464, 473, 474, 475, 477, 478, 479, 480, 485, 486, 487, 488, 489, 490,
                     512, 583}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(HasText(line));
    }
}

// Covers Src/shell/Purchscrn.cpp (its table against the data set).
// The purchase screen's table against the data set: every picture a button can show in
// each of its states, every help text and message the screen prints, the panels and
// the class tabs exist.
#include <gtest/gtest.h>

#include <string>

#include "data/Files.h"
#include "data/Text.h"
#include "data/TextLines.h"
#include "engine/Elements.h"
#include "engine/Hotspot.h"
#include "engine/Shape.h"
#include "engine/TextFormat.h"
#include "platform/Kernel.h"
#include "shell/Init.h"
#include "shell/Purchscrn.h"
#include "support/InterfaceData.h"

namespace {

using PurchaseScreenData = InterfaceDataTest;

} // namespace

TEST_F(PurchaseScreenData, EveryEntryShowsItsPicturesAndHelp)
{
    for (int16_t i = 0; i < PB_ENTRIES; ++i) {
        const HotspotRecord& h = gPurchaseButtons[i];
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_TRUE(h.hover) << "every entry shows its help";
        EXPECT_TRUE(h.preDraw);
    }
    EXPECT_EQ(gPurchaseButtons[PB_ENTRIES].flags, HOTSPOT_END);
}

TEST_F(PurchaseScreenData, PicturesAndTextsTheScreenSetsItself)
{
    // The upgrade button, the badges' pictures and the ability icons.
    for (int shape : {93, 81, 220, 221, 223, 224, 228, 229, 230, 231})
        ExpectButtonPictures(shape);
    for (int shape = 121; shape <= 128; ++shape)
        ExpectButtonPictures(shape);
    // Panels, tabs in three states, the row highlight.
    for (int image : {1, 2, 3})
        EXPECT_TRUE(HasImage(&gShapesPurchase, image)) << image;
    EXPECT_EQ(gShapesPurchase.images[1].width, 84);
    EXPECT_EQ(gShapesPurchase.images[2].width, 516);
    EXPECT_EQ(gShapesPurchase.images[3].width, 162);
    EXPECT_TRUE(HasImage(&gShapesInfoicn2, 32));
    // Help texts by mode, row helps, the question, the labels, the screen's messages.
    for (int line : {66, 107, 113, 431, 452, 455, 456, 480, 501, 502, 503, 504, 580, 581, 582,
                     TEXT_PURCHASE_NO_SLOT, TEXT_PURCHASE_NOT_YET, TEXT_PURCHASE_FAILED,
                     TEXT_PURCHASE_NO_GRADE_2}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(HasText(line));
    }
    EXPECT_TRUE(CheckTextFormat(GetText(TEXT_GUI, TEXT_PURCHASE_NO_PRESTIGE), "dd"));
    EXPECT_TRUE(CheckTextFormat(GetText(TEXT_GUI, TEXT_PURCHASE_NEXT_NEEDS), "dd"));
    for (int country = 1; country <= 20; ++country)
        EXPECT_TRUE(HasText(country - 1)) << "the name of country " << country;
}

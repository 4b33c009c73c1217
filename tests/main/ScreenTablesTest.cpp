// Covers the button tables of Src/shell and Src/editors.
// Every screen's button table against the data set and against itself: each entry lies
// on the screen, every picture and text line it names exists, an entry that takes clicks
// has something to do with them, and no two entries that take clicks share a pixel but
// a backdrop behind the buttons on it, so a click never lands on the wrong one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editors/Editmap.h"
#include "editors/Hexdata.h"
#include "editors/Loadmap.h"
#include "editors/editmenu.h"
#include "engine/Hotspot.h"
#include "engine/Modal.h"
#include "engine/Shape.h"
#include "shell/Airscrn.h"
#include "shell/Campaignscrn.h"
#include "shell/Deploy.h"
#include "shell/Dossier.h"
#include "shell/Highscore.h"
#include "shell/Mainmenu.h"
#include "shell/Mainscrn.h"
#include "shell/Purchscrn.h"
#include "shell/Scenscrn.h"
#include "shell/Unitcard.h"
#include "shell/Unitscrn.h"
#include "shell/Winner.h"
#include "support/InterfaceData.h"

namespace {

using ScreenTables = InterfaceDataTest;

struct Table {
    const char* name;
    const HotspotRecord* entries;
    // Entries whose rectangles the screen sets when it opens or as it is used: the
    // deployment map ends where the panel begins only once the view is laid out, and the
    // audio panel's knobs (entries 1 and 4) stand on their tracks where the volumes put
    // them, reaching past a track's end at the lowest and highest levels.
    std::vector<int> placedAtOpen = {};
};

const std::vector<Table>& AllTables()
{
    static const std::vector<Table> kTables = {
        {"map chooser", gMapChooserButtons},
        {"map editor", gMapEditorButtons},
        {"editor menu", gEditorMenuButtons},
        {"hex data", gHexDataButtons},
        {"campaigns", gCampaignButtons},
        {"dossier", gDossierButtons},
        {"purchase", gPurchaseButtons},
        {"deployment", gDeployButtons, {DEPLOY_MAP}},
        {"start menu", gMainMenuButtons},
        {"e-mail menu", gStartChoiceButtons},
        {"text page", gTextPageButtons},
        {"scenarios", gScenarioButtons},
        {"main bar", gMainBarButtons},
        {"options panel", gOptionsPanelButtons},
        {"audio panel", gAudioPanelButtons, {1, 4}},
        {"full map", gFullMapButtons},
        {"inspect unit", gInspectButtons},
        {"unit screen", gUnitScreenButtons},
        {"winner", gWinnerButtons},
        {"score", gScoreButtons},
        {"high scores", gHighScoreButtons},
        {"air mission", gAirMissionButtons.data()},
    };
    return kTables;
}

// A table's entries before its end mark; tables hold far fewer than 200.
std::vector<const HotspotRecord*> Entries(const Table& t)
{
    std::vector<const HotspotRecord*> out;
    for (int i = 0; i < 200 && t.entries[i].flags != HOTSPOT_END; ++i)
        out.push_back(&t.entries[i]);
    EXPECT_LT(out.size(), 200u) << t.name << " has no end mark";
    return out;
}

bool PlacedAtOpen(const Table& t, size_t entry)
{
    return std::find(t.placedAtOpen.begin(), t.placedAtOpen.end(), int(entry)) !=
           t.placedAtOpen.end();
}

bool Overlap(const HotspotRect& a, const HotspotRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool Contains(const HotspotRect& outer, const HotspotRect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

} // namespace

TEST_F(ScreenTables, EveryEntryNamesWhatExists)
{
    for (const Table& t : AllTables()) {
        const std::vector<const HotspotRecord*> entries = Entries(t);
        for (size_t i = 0; i < entries.size(); ++i) {
            const HotspotRecord& h = *entries[i];
            SCOPED_TRACE(std::string(t.name) + " entry " + std::to_string(i));
            // An entry the screen places when it opens may stand off the screen till then.
            if (h.rect.left >= 0 || h.rect.top >= 0) {
                EXPECT_GE(h.rect.left, 0);
                EXPECT_GE(h.rect.top, 0);
                EXPECT_LE(h.rect.left, h.rect.right);
                EXPECT_LE(h.rect.top, h.rect.bottom);
            }
            EXPECT_LE(h.rect.right, 799);
            EXPECT_LE(h.rect.bottom, 599);
            // A screen may show any entry's picture greyed, pressed or selected.
            if (h.buttonShape >= 0) ExpectButtonPictures(h.buttonShape);
            if (h.textId >= 0) {
                EXPECT_TRUE(HasText(h.textId)) << "text " << h.textId;
                EXPECT_STRNE(GetText(TEXT_GUI, h.textId), "-") << "text " << h.textId;
            }
            // An active entry answers the pointer or draws something of its own (the
            // chat window's status and entry lines are active while it is open).
            if (h.flags & HOTSPOT_ACTIVE) {
                EXPECT_TRUE(h.click || h.rightClick || h.hover ||
                            (h.flags & (HOTSPOT_PRE_DRAW | HOTSPOT_POST_DRAW)))
                    << "an active entry does nothing";
            }
        }
    }
}

TEST_F(ScreenTables, NoTwoActiveEntriesShareAPixel)
{
    for (const Table& t : AllTables()) {
        const std::vector<const HotspotRecord*> entries = Entries(t);
        for (size_t i = 0; i < entries.size(); ++i)
            for (size_t j = i + 1; j < entries.size(); ++j) {
                const HotspotRecord& a = *entries[i];
                const HotspotRecord& b = *entries[j];
                if (!(a.flags & HOTSPOT_ACTIVE) || !(b.flags & HOTSPOT_ACTIVE)) continue;
                if (PlacedAtOpen(t, i) || PlacedAtOpen(t, j)) continue;
                if (!Overlap(a.rect, b.rect)) continue;
                // A backdrop (the map, a panel, the whole screen) stands behind the buttons
                // on it: the scan takes the first entry under the point, so the backdrop
                // comes later, or lets the moves pass on to them.
                if (Contains(b.rect, a.rect)) continue;
                if (Contains(a.rect, b.rect) && (a.flags & HOTSPOT_PASS_THROUGH)) continue;
                ADD_FAILURE() << t.name << ": entries " << i << " and " << j << " overlap";
            }
    }
}

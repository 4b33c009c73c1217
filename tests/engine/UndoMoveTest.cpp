// Taking a move back: the game state and the moved unit's picture go back together.
#include <cstring>

#include "engine/Mapobj.h"
#include "support/CatalogueTest.h"

namespace {

using namespace deploy_catalogue;

class UndoMoveTest : public DeployWorldTest {
  protected:
    void SetUp() override
    {
        // The base fixture sets up first; what follows adds to its world.
        DeployWorldTest::SetUp();
        gCurrentPlayer = 0;
        UnitRecord& u = OnMap(0, 3, EQ_ARMOUR, 4, 4);
        u.side = 0;
        u.movePoints = 6;
        // Non-zero values, because MoveTo sets both entrenchment fields to 0 and an undo that
        // missed them would otherwise go unnoticed.
        u.entrenchLevel = 2;
        u.entrenchPoints = 7;
        u.mapObject = CreateObjectBackBuffer(60, 50);
        // A negative handle would index outside gMapObjects in the lines below. The unary plus
        // passes the macro a promoted copy instead of a reference to the field.
        ASSERT_GE(+u.mapObject, 0);
        gMapObjects[u.mapObject].x = int16_t(HexToPixelX(4));
        gMapObjects[u.mapObject].y = int16_t(HexToPixelY(4, 4));
        // At rest the picture shows the unit's own facing.
        u.facing = 5;
        gMapObjects[u.mapObject].facing = 5;
        gActiveUnit = 3;
        gPrestige[0] = 100;
        // The target hex starts out owned by player 1, so a capture has an owner to give back.
        World().Own(6, 4, 1, WITH_SUPPLY_BIT, WITH_START_SIDE_BIT);
        // The snapshot comes last, so that it holds the position, points and facing set above.
        SaveUndoState(&u);
    }
    UnitRecord& Mover() { return gUnits[0][3]; }

    // What a move does to the unit, its sprite and (with capture) to the hex it takes.
    void MoveTo(int x, int y, bool capture)
    {
        UnitRecord& u = Mover();
        u.x = uint16_t(x);
        u.y = uint16_t(y);
        u.movePoints = 1;
        u.entrenchLevel = 0;
        u.entrenchPoints = 0;
        // The unit now counts as moved and seen moving and may no longer act; the undo has to
        // reverse all three.
        u.flags = (u.flags | UNIT_FLAG_MOVED | UNIT_FLAG_MOVE_SEEN) & ~UNIT_FLAG_MAY_ACT;
        MapObject& o = gMapObjects[u.mapObject];
        o.x = int16_t(HexToPixelX(x));
        o.y = int16_t(HexToPixelY(x, y));
        o.facing = 9;
        u.facing = 9;
        if (capture) {
            gMoveUndo.captured = 1;
            gMoveUndo.capturedX = uint16_t(x);
            gMoveUndo.capturedY = uint16_t(y);
            gMoveUndo.capturePrestige = 25;
            // The hex is recorded before Own changes its owner; afterwards the old state would be
            // lost.
            gMoveUndo.capturedBefore = gHexMap[y][x];
            World().Own(x, y, 0, WITH_SUPPLY_BIT, WITH_START_SIDE_BIT);
            gHexMap[y][x].hexFlags |= HEX_CAPTURED;
            gPrestige[0] = uint16_t(gPrestige[0] + 25);
        }
        gUndoAvailable = 1;
    }
};

TEST_F(UndoMoveTest, UndoRestoresTheGameExactly)
{
    UnitRecord& u = Mover();
    for (bool capture : {false, true}) {
        SCOPED_TRACE(capture ? "the move took a hex" : "a plain move");
        // The first pass uses up its undo, so the second needs a fresh snapshot.
        SaveUndoState(&u);
        const GameState before = gGameState;
        const MapObject objectBefore = gMapObjects[u.mapObject];

        MoveTo(6, 4, capture);
        ASSERT_TRUE(UndoMove(&u, MADE_HERE));
        // Comparing the state byte by byte also catches a field that no expectation here names.
        EXPECT_EQ(std::memcmp(&before, &gGameState, sizeof before), 0);
        EXPECT_EQ(+gMapObjects[u.mapObject].x, +objectBefore.x);
        EXPECT_EQ(+gMapObjects[u.mapObject].y, +objectBefore.y);
        EXPECT_EQ(+gMapObjects[u.mapObject].facing, 5);
        EXPECT_EQ(gUndoAvailable, 0);
        EXPECT_EQ(+gMoveUndo.captured, 0);
    }
    EXPECT_EQ(HexOwner(gHexMap[4][6].hexFlags), 1) << "the hex goes back to its owner";
    EXPECT_EQ(+gPrestige[0], 100) << "the capture prestige is taken back";
    EXPECT_EQ(GroundPlayerAt(4, 4), 0) << "the unit map shows the unit home again";
}

// The abort-move message brings a snapshot from the peer; one that names a hex off
// the grid is dropped before anything changes.
TEST_F(UndoMoveTest, ASnapshotOffTheGridIsRefused)
{
    // The snapshot starts out valid and includes a capture, so each refusal below comes from the
    // one value that the case spoils.
    MoveTo(6, 4, true);
    struct Case {
        uint16_t x, y, capturedX, capturedY, equip;
        const char* why;
    };
    const Case cases[] = {
        {60, 4, 6, 4, EQ_ARMOUR, "unit column beyond the grid"},
        {4, 40, 6, 4, EQ_ARMOUR, "unit row beyond the grid"},
        {4, 4, 45, 4, EQ_ARMOUR, "captured hex beyond the grid"},
        {4, 4, 6, 4, 1000, "equipment beyond the catalogue"},
    };
    const MoveUndoSnapshot good = gMoveUndo;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Restoring the good copy first keeps values from an earlier case out of this one.
        gMoveUndo = good;
        gMoveUndo.x = c.x;
        gMoveUndo.y = c.y;
        gMoveUndo.capturedX = c.capturedX;
        gMoveUndo.capturedY = c.capturedY;
        gMoveUndo.currentEquip = c.equip;
        const GameState before = gGameState;
        EXPECT_FALSE(UndoMove(&Mover(), FROM_MESSAGE));
        EXPECT_EQ(std::memcmp(&before, &gGameState, sizeof before), 0);
        // A refusal does not use up the undo: it stays available, and the game state is untouched.
        EXPECT_EQ(gUndoAvailable, 1);
    }
}

} // namespace

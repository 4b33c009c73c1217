/*
 * Checks how kills, losses and captures are booked: each test makes units from a small set of test
 * equipment, calls the dossier functions, then reads the counters back from gDossiers and from the
 * killer's own kills array. The catalogue, the dossiers and the air mission cargo are globals that
 * outlive a test, so the fixture sets them up before each one and puts them back afterwards. SetUp
 * runs once per test, so a test that loops over cases clears the dossiers itself at the start of
 * each pass.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/Equip.h"
#include "rules/Airmission.h"
#include "rules/Dossier.h"
#include "rules/GameState.h"
#include "support/World.h"

namespace {

// One catalogue number per equipment class: class c is number 100 + c.
constexpr int EquipOfClass(int c)
{
    return 100 + c;
}

class DossierTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The copy has to be taken before the loop below overwrites entries 100 + class. TearDown
        // writes the whole table back, so tests that run later in the same program find the
        // catalogue as it was.
        saved_.assign(std::begin(gEquipment), std::end(gEquipment));
        ResetWorld();
        for (int c = 0; c < CLASS_COUNT; ++c) {
            EquipRecord& e = gEquipment[EquipOfClass(c)];
            e = EquipRecord{};
            e.index = int16_t(EquipOfClass(c));
            e.equipClass = uint8_t(c);
            e.flags = EQUIP_DEFINED;
        }
        ClearDossiers();
        gAirMissionCargo = nullptr;
    }
    void TearDown() override
    {
        std::copy(saved_.begin(), saved_.end(), std::begin(gEquipment));
        gAirMissionCargo = nullptr;
        ClearDossiers();
    }

  private:
    std::vector<EquipRecord> saved_;
};

TEST_F(DossierTest, EachClassIsBookedInItsCategoryOrNotAtAll)
{
    struct Case {
        int equipClass;
        int category; // -1: not counted
    };
    const Case cases[] = {
        {CLASS_AIR_DEFENSE, 0},    {CLASS_ANTITANK, 1},   {CLASS_ARTILLERY, 2},
        {CLASS_INFANTRY, 3},       {CLASS_RECON, 4},      {CLASS_TANK, 5},
        {CLASS_FIGHTER, 6},        {CLASS_HELICOPTER, 6}, {CLASS_TAC_BOMBER, 7},
        {CLASS_FLAK, -1},          {CLASS_FORT, -1},      {CLASS_TRUCK, -1},
        {CLASS_AIR_TRANSPORT, -1}, {CLASS_SUBMARINE, -1}, {CLASS_CARRIER, -1},
        {CLASS_LIGHT_CRUISER, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equipClass);
        ClearDossiers();
        UnitRecord& killer = NewUnit(2, 0, EquipOfClass(CLASS_TANK));
        UnitRecord& victim = NewUnit(1, 0, EquipOfClass(c.equipClass));
        UpdateDossier(&killer, &victim);
        for (int k = 0; k < DOSSIER_CATEGORIES; ++k) {
            // A category of -1 equals no k, so an uncounted class expects 0 in all the slots. For
            // CLASS_TANK, category 5, only k = 5 expects 1.
            const int want = k == c.category ? 1 : 0;
            EXPECT_EQ(gDossiers[2].kills[k], want) << k;
            EXPECT_EQ(gDossiers[1].losses[k], want) << k;
            EXPECT_EQ(killer.kills[k], want) << k;
            // Kills belong to the killer's player and losses to the victim's. The opposite pair
            // must stay empty, which catches swapped arguments.
            EXPECT_EQ(gDossiers[1].kills[k] + gDossiers[2].losses[k], 0);
        }
        EXPECT_EQ(gDossiers[0].kills[5] + gDossiers[3].losses[5], 0);
    }
}

TEST_F(DossierTest, AUnitsOwnCounterStopsAt255WhileTheDossierCountsOn)
{
    UnitRecord& killer = NewUnit(0, 0, EquipOfClass(CLASS_ARTILLERY));
    UnitRecord& victim = NewUnit(1, 0, EquipOfClass(CLASS_INFANTRY));
    killer.kills[3] = 254;
    // The unit's counter goes 254, 255, 255 instead of wrapping round to 0, while the dossier goes
    // 1000, 1001, 1002.
    gDossiers[0].kills[3] = 1000;
    UpdateDossier(&killer, &victim);
    UpdateDossier(&killer, &victim);
    EXPECT_EQ(killer.kills[3], 255);
    EXPECT_EQ(gDossiers[0].kills[3], 1002);
    EXPECT_EQ(gDossiers[1].losses[3], 2);
}

TEST_F(DossierTest, ABomberShotDownOnATransportMissionCostsItsCargoToo)
{
    UnitRecord& fighter = NewUnit(1, 0, EquipOfClass(CLASS_FIGHTER));
    UnitRecord& bomber = NewUnit(0, 1, EquipOfClass(CLASS_TAC_BOMBER));
    UnitRecord& cargo = NewUnit(0, 2, EquipOfClass(CLASS_INFANTRY));
    // The cargo is found through this global, not through the bomber. It stays set for the strike
    // case too, so there the mission alone must keep the infantry out of the books.
    gAirMissionCargo = &cargo;
    struct Case {
        uint8_t mission;
        int cargoBooked;
    };
    for (Case c : {Case{AIR_MISSION_AIR_TRANSPORT, 1}, Case{AIR_MISSION_AIRBORNE, 1},
                   Case{AIR_MISSION_STRIKE, 0}}) {
        SCOPED_TRACE(int(c.mission));
        ClearDossiers();
        // The fighter is reused in all three passes and ClearDossiers is not relied on to reset a
        // unit's own counters. Without this the second pass would read 2 infantry kills instead of
        // 1.
        fighter.kills[3] = fighter.kills[7] = 0;
        bomber.airMission = c.mission;
        UpdateDossier(&fighter, &bomber);
        EXPECT_EQ(gDossiers[1].kills[7], 1);
        EXPECT_EQ(gDossiers[0].losses[7], 1);
        EXPECT_EQ(gDossiers[1].kills[3], c.cargoBooked);
        EXPECT_EQ(gDossiers[0].losses[3], c.cargoBooked);
        EXPECT_EQ(fighter.kills[3], c.cargoBooked);
    }
}

// A unit riding a truck or a ship is destroyed as what it is: the infantry counts, the
// transport it rode in does not.
TEST_F(DossierTest, AMountedUnitIsBookedByItsOwnEquipment)
{
    for (int transport : {CLASS_TRUCK, CLASS_LIGHT_CRUISER, CLASS_AIR_TRANSPORT}) {
        SCOPED_TRACE(transport);
        ClearDossiers();
        UnitRecord& killer = NewUnit(0, 0, EquipOfClass(CLASS_TANK));
        UnitRecord& victim = NewUnit(1, 0, EquipOfClass(CLASS_INFANTRY));
        victim.equipIds[1] = uint16_t(EquipOfClass(transport));
        // Both current numbers now name the transport. None of the three transport classes has a
        // category, so a lookup through these fields would book nothing and the counts below would
        // stay 0.
        victim.currentEquip = victim.equipIds[1];
        victim.equip = victim.currentEquip;
        UpdateDossier(&killer, &victim);
        EXPECT_EQ(gDossiers[0].kills[3], 1) << "an infantry kill";
        EXPECT_EQ(gDossiers[1].losses[3], 1) << "an infantry loss";
        EXPECT_EQ(killer.kills[3], 1);
    }
}

TEST_F(DossierTest, MissingUnitsAndForeignSlotsChangeNothing)
{
    UnitRecord& a = NewUnit(0, 0, EquipOfClass(CLASS_TANK));
    UnitRecord b = NewUnit(1, 0, EquipOfClass(CLASS_TANK));
    UnitRecord stray = b;
    stray.player = 4;
    UpdateDossier(nullptr, &b);
    UpdateDossier(&a, nullptr);
    UpdateDossier(&stray, &b);
    UpdateDossier(&a, &stray);
    const DossierRecord zero = {};
    for (const DossierRecord& d : gDossiers)
        EXPECT_EQ(std::memcmp(&d, &zero, sizeof d), 0);
    EXPECT_EQ(a.kills[5], 0);
}

TEST_F(DossierTest, CapturesCountUpAndDownButNeverBelowZero)
{
    // The first argument gives the direction, 0 up and 1 down, and the second the player. Player 1
    // goes 1, 2, 1, then 0, and the last step down leaves it at 0.
    CountDossierCapture(0, 1);
    CountDossierCapture(0, 1);
    CountDossierCapture(1, 1);
    EXPECT_EQ(GetDossierCaptures(1), 1);
    CountDossierCapture(1, 1);
    CountDossierCapture(1, 1);
    EXPECT_EQ(GetDossierCaptures(1), 0);
    // Direction 2 and players 4 and -1 are out of range and must not count for anybody.
    CountDossierCapture(2, 1);
    CountDossierCapture(0, 4);
    CountDossierCapture(0, -1);
    EXPECT_EQ(GetDossierCaptures(1), 0);
    EXPECT_EQ(GetDossierCaptures(4), 0);
    EXPECT_EQ(gDossiers[0].captures + gDossiers[2].captures + gDossiers[3].captures, 0);
}

TEST_F(DossierTest, ALeaderNameKeeps49CharactersAndItsTerminator)
{
    const std::string longName(60, 'k');
    SetDossierLeaderName(3, longName.c_str());
    EXPECT_EQ(std::string(gDossiers[3].leaderName), longName.substr(0, 49));
    SetDossierLeaderName(3, "Marshal Oda");
    EXPECT_STREQ(gDossiers[3].leaderName, "Marshal Oda");
    EXPECT_EQ(gDossiers[3].leaderName[20], 0); // the longer name's tail is gone
    // Slots 4 and -1 lie outside the dossiers, so these names must be dropped.
    SetDossierLeaderName(4, "Nobody");
    SetDossierLeaderName(-1, "Nobody");
    EXPECT_EQ(CheckDossierRecord(gDossiers[3]), nullptr);
}

} // namespace

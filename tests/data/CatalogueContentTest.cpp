// Covers content/ (the default catalogue) through Src/data/Equip.cpp.
// The default catalogue that the build makes: what it promises a player, checked as
// data on the file the game loads at start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "data/Equip.h"
#include "data/Text.h"
#include "support/TestSupport.h"

namespace {

// Loads the built equip97.eqp once for the whole suite and checks its records as data: well-formed
// entries, classes and nations covered, and the balance between kinds of unit. The load fills the
// global equipment table, the names and the transport tables. ForDefined and Named walk that table
// by equipment number and pass over records not marked as defined. The tests only read what was
// loaded, so they can run in any order, and SetUp fails each of them if the load failed.
constexpr int US = 1, RU = 2, CH = 3, GE = 8, UK = 9, FR = 10;
// The tests that go nation by nation loop over this list, so a number added here must meet all
// their demands: twenty records, both transports and every air mission.
constexpr int kMainNations[] = {US, RU, CH, GE, UK, FR};

class DefaultCatalogue : public ::testing::Test {
  protected:
    // Runs once, before the first test of the suite. The result is kept in loaded, where SetUp can
    // assert it for each test.
    static void SetUpTestSuite()
    {
        const std::string path = GamePath(DatasetDir() + "equip97.eqp");
        loaded = LoadEquipmentFile(path.c_str()) == 1;
    }
    void SetUp() override { ASSERT_TRUE(loaded) << "the data set holds no equip97.eqp"; }

    static bool Defined(int i) { return (gEquipment[i].flags & EQUIP_DEFINED) != 0; }
    // The defined record of that class whose name is exactly `name`, or null.
    static const EquipRecord* Named(const char* name, int equipClass)
    {
        // Starts at 1 because record 0 is no equipment. A number may have no text, so the pointer
        // is tested before strcmp; the class must match too, and the lowest matching number wins.
        for (int i = 1; i < gEquipmentCount; ++i) {
            const char* text = GetText(TEXT_EQUIP, i);
            if (Defined(i) && gEquipment[i].equipClass == equipClass && text &&
                std::strcmp(text, name) == 0)
                return &gEquipment[i];
        }
        return nullptr;
    }
    // Calls fn with the number and the record, in rising order of number.
    template <typename Fn> static void ForDefined(Fn fn)
    {
        for (int i = 1; i < gEquipmentCount; ++i)
            if (Defined(i)) fn(i, gEquipment[i]);
    }

    static bool loaded;
};
// False until a load succeeds, so a suite whose load never ran fails in SetUp too.
bool DefaultCatalogue::loaded = false;

TEST_F(DefaultCatalogue, EveryEntryHasItsNumberANameAndShortStems)
{
    int defined = 0;
    ForDefined([&](int i, const EquipRecord& e) {
        SCOPED_TRACE(i);
        ++defined;
        // The number stored in the record must be its place in the table, since other tables refer
        // to equipment by that place.
        EXPECT_EQ(+e.index, i);
        const char* name = GetText(TEXT_EQUIP, i);
        // Inside the lambda a failed ASSERT leaves only this call, so the records after it are
        // still checked.
        ASSERT_NE(name, nullptr);
        // The names file holds "(null)" on the line of a number without a name.
        EXPECT_STRNE(name, "(null)");
        for (const char* stem : {e.iconName, e.moveIconName}) {
            // The limit of 11 is the size of the stem field, so a stem without a terminator is not
            // read past its end.
            const size_t n = strnlen(stem, 11);
            EXPECT_GE(n, 1u);
            EXPECT_LE(n, 8u) << stem << ": archive member names hold 8 + \".s16\"";
            for (size_t k = 0; k < n; ++k)
                EXPECT_TRUE((stem[k] >= 'a' && stem[k] <= 'z') ||
                            (stem[k] >= '0' && stem[k] <= '9'))
                    << stem;
        }
        EXPECT_GE(e.startMonth, 1);
        EXPECT_LE(e.startMonth, 12);
        // Years count from 2000, as the scenario calendar does.
        EXPECT_LE(e.startYear, 15);
        EXPECT_LE(e.country, 20);
        EXPECT_LE(e.moveMode, 10);
    });
    // Counts only defined records, while gEquipmentCount below is the length of the table, with
    // record 0 and the gaps included.
    EXPECT_GE(defined, 120);
    EXPECT_LE(gEquipmentCount, 300) << "leave most numbers free for scenario authors";
}

TEST_F(DefaultCatalogue, EveryClassAndTheMainNationsArePresent)
{
    int perClass[CLASS_COUNT] = {};
    int perCountry[COUNTRY_COUNT] = {};
    ForDefined([&](int, const EquipRecord& e) {
        // The bounds are tested first because a bad number in the file would otherwise write
        // outside the arrays.
        if (e.equipClass < CLASS_COUNT) ++perClass[e.equipClass];
        if (e.country < COUNTRY_COUNT) ++perCountry[e.country];
    });
    // Classes numbered below CLASS_INFANTRY are not asked for.
    for (int c = CLASS_INFANTRY; c < CLASS_COUNT; ++c)
        EXPECT_GT(perClass[c], 0) << "class " << c;
    for (int n : kMainNations)
        EXPECT_GE(perCountry[n], 20) << "country " << n;
}

TEST_F(DefaultCatalogue, EachMainNationHasItsAirAndSeaTransport)
{
    for (int n : kMainNations) {
        SCOPED_TRACE(n);
        const int air = gAirTransportByCountry[n], sea = gSeaTransportByCountry[n];
        // 0 stands for no transport. Stopping here keeps record 0 from being checked as if it were
        // one.
        ASSERT_GT(air, 0);
        ASSERT_GT(sea, 0);
        EXPECT_EQ(gEquipment[air].equipClass, CLASS_AIR_TRANSPORT);
        EXPECT_EQ(gEquipment[sea].equipClass, CLASS_SEA_TRANSPORT);
        EXPECT_EQ(gEquipment[air].country, n);
        EXPECT_EQ(gEquipment[sea].country, n);
    }
}

TEST_F(DefaultCatalogue, EachMainNationCanFlyEveryAirMissionFromTheStart)
{
    for (int n : kMainNations) {
        uint8_t missions = 0;
        ForDefined([&](int, const EquipRecord& e) {
            // A start year of 0 is 2000, the first of the calendar. The masks are joined with OR,
            // so a nation may spread its missions over several aircraft.
            if (e.equipClass == CLASS_TAC_BOMBER && e.country == n && e.startYear == 0)
                missions |= e.airMissions;
        });
        // Mission types 1..7 are bits 0..6.
        EXPECT_EQ(missions, 0x7F) << "country " << n;
    }
}

TEST_F(DefaultCatalogue, MissionAircraftAndTransportsAreNotBought)
{
    ForDefined([](int i, const EquipRecord& e) {
        if (e.equipClass == CLASS_TAC_BOMBER || e.equipClass == CLASS_AIR_TRANSPORT ||
            e.equipClass == CLASS_SEA_TRANSPORT) {
            // The two flags are checked apart, so a record that has only one of them fails.
            EXPECT_TRUE(e.flags & EQUIP_NO_BUY) << i;
            EXPECT_TRUE(e.flags & EQUIP_NO_AI_BUY) << i;
        }
    });
}

// A main battle tank beats a light tank and an older tank of its nation head on: it
// hits harder, is harder to hit, and its odds of hurting the other (attack minus the
// other's defence, which the twenty-sided die is rolled against) are the better ones.
TEST_F(DefaultCatalogue, MainBattleTanksOutfightLightAndOlderTanks)
{
    // Named wants the exact text, so renaming one of these tanks in the catalogue fails the null
    // checks below until the list follows.
    const std::pair<const char*, const char*> pairs[] = {
        {"M1A2 Abrams", "M551 Sheridan"},
        {"M1A2 Abrams", "M60A3 Patton"},
        {"T-90", "PT-76B"},
        {"T-90", "T-62M"},
        {"Type 99", "Type 63A"},
        {"Type 99", "Type 59-II"},
        {"Leopard 2A6", "Leopard 1A5"},
        {"Challenger 2", "Scorpion"},
        {"Leclerc", "AMX-10RC"},
        {"Leclerc", "AMX-30B2"},
    };
    for (const auto& [strongName, weakName] : pairs) {
        SCOPED_TRACE(std::string(strongName) + " against " + weakName);
        const EquipRecord* strong = Named(strongName, CLASS_TANK);
        const EquipRecord* weak = Named(weakName, CLASS_TANK);
        ASSERT_NE(strong, nullptr);
        ASSERT_NE(weak, nullptr);
        EXPECT_GT(strong->hardAttack, weak->hardAttack);
        EXPECT_GT(strong->groundDefense, weak->groundDefense);
        // The lead must be at least 6. With made-up figures, attack 20 and defence 18 against
        // attack 12 and defence 10 give 20 - 10 = 10 and 12 - 18 = -6, a lead of 16.
        EXPECT_GE(strong->hardAttack - weak->groundDefense,
                  weak->hardAttack - strong->groundDefense + 6);
    }
}

TEST_F(DefaultCatalogue, InfantryIsTheBestInCloseCombat)
{
    // The start values lie at the far ends, so the first record of each group replaces them. With
    // no infantry at all 255 would stay and the test would pass; the class test above covers that
    // case.
    int weakestInfantry = 255, bestOther = 0;
    ForDefined([&](int, const EquipRecord& e) {
        if (e.equipClass == CLASS_INFANTRY)
            weakestInfantry = std::min<int>(weakestInfantry, e.closeCombat);
        else if (e.equipClass <= CLASS_AIR_DEFENSE)
            bestOther = std::max<int>(bestOther, e.closeCombat);
    });
    // Worst against best, and a tie fails: each infantry record must beat all the others compared.
    EXPECT_GT(weakestInfantry, bestOther);
}

TEST_F(DefaultCatalogue, ArtilleryOutrangesEverythingElseOnTheGround)
{
    int shortestArtillery = 255, longestOther = 0;
    ForDefined([&](int, const EquipRecord& e) {
        if (e.equipClass == CLASS_ARTILLERY)
            shortestArtillery = std::min<int>(shortestArtillery, e.range);
        else if (e.equipClass >= CLASS_INFANTRY && e.equipClass <= CLASS_AIR_DEFENSE)
            longestOther = std::max<int>(longestOther, e.range);
    });
    // The loader raises a range of 0 to 1, so the longest other range is at least 1 and artillery
    // needs 2 or more.
    EXPECT_GT(shortestArtillery, longestOther);
}

TEST_F(DefaultCatalogue, FightersRuleTheAir)
{
    int weakestFighter = 255, bestOtherAircraft = 0, toughestOtherAircraft = 0;
    ForDefined([&](int, const EquipRecord& e) {
        if (e.equipClass == CLASS_FIGHTER) {
            weakestFighter = std::min<int>(weakestFighter, e.airAttack);
            EXPECT_EQ(e.targetType, TARGET_AIR);
        } else if (e.equipClass >= CLASS_TAC_BOMBER && e.equipClass <= CLASS_AIR_TRANSPORT) {
            // Fighters are kept out of both maxima, or the weakest would have to beat the
            // strongest fighter.
            bestOtherAircraft = std::max<int>(bestOtherAircraft, e.airAttack);
            toughestOtherAircraft = std::max<int>(toughestOtherAircraft, e.airDefense);
        }
    });
    EXPECT_GT(weakestFighter, bestOtherAircraft);
    EXPECT_GT(weakestFighter, toughestOtherAircraft) << "a fighter's odds against any other "
                                                        "aircraft are above even";
}

TEST_F(DefaultCatalogue, AircraftFlyAndShipsSail)
{
    ForDefined([](int i, const EquipRecord& e) {
        SCOPED_TRACE(i);
        const bool flies = e.equipClass >= CLASS_FIGHTER && e.equipClass <= CLASS_AIR_TRANSPORT;
        // There is no upper limit, so a class added after the naval ones would be tested as a
        // ship.
        const bool sails = e.equipClass >= CLASS_SUBMARINE;
        EXPECT_EQ(e.medium, flies ? MEDIUM_AIR : MEDIUM_SURFACE);
        // Works both ways: an aircraft must have mode 5, and nothing else may.
        EXPECT_EQ(e.moveMode == 5, flies) << "mode 5 is the air mode";
        if (sails) {
            EXPECT_TRUE(e.moveMode == 6 || e.moveMode == 7) << "a naval mode";
        }
        if (e.equipClass == CLASS_HELICOPTER) {
            EXPECT_EQ(e.targetType, TARGET_HELI);
        }
    });
}

} // namespace

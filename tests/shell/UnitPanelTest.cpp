// The shared parts of the unit detail panels: equipment badges, readouts and the
// grade, leader and attachment hover texts.
#include <gtest/gtest.h>

#include <string>

#include "shell/UnitPanel.h"
#include "support/CatalogueTest.h"
#include "support/World.h"

namespace {

using namespace unit_catalogue;

// Checks that what the unit panels show follows from a unit's equipment, attachments, grade and
// leader. Each test starts from a reset world, fills in equipment or unit fields by hand, calls
// the formatting function and compares the records or strings it wrote. Interface texts outlast
// the world reset, so a test stores them through Text, which notes the line number, and TearDown
// blanks the noted lines again. Several tests reuse the same output across calls, so the order of
// their steps matters.
class UnitPanel : public ::testing::Test {
  protected:
    void SetUp() override { UnitWorldTest::Reset(); }
    void TearDown() override
    {
        for (int line : storedLines)
            StoreTextLine(TEXT_GUI, line, "", 1);
    }
    void Text(int line, const char* text)
    {
        // A failed assertion returns from this helper alone: the line is then not noted for
        // TearDown, and the calling test goes on.
        ASSERT_EQ(StoreTextLine(TEXT_GUI, line, text, 64), line);
        storedLines.push_back(line);
    }
    std::vector<int> storedLines;
};

TEST_F(UnitPanel, BadgesFollowTheEquipment)
{
    HotspotRecord transport{}, target{}, move{}, abilities[4]{};
    EquipRecord e{};
    e.transportType = TRANSPORT_AIR_MOBILE;
    e.targetType = TARGET_SOFT;
    // The move badge counts up from text 584 and shape 228, so mode 3 gives 587 and 231.
    e.moveMode = 3;
    // Five abilities: the fifth in the filling order (light infantry) finds no slot.
    e.flags = EQUIP_ENGINEER_8 | EQUIP_ENGINEER_16 | EQUIP_LIGHT_INFANTRY | EQUIP_CSB |
              EQUIP_PARATROOP | EQUIP_DEF_SOFT_ATTACK;
    SetEquipmentBadges(&transport, &target, &move, abilities, &e);
    EXPECT_EQ(transport.textId, 29);
    EXPECT_EQ(transport.buttonShape, 220);
    EXPECT_EQ(transport.flags, HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW);
    EXPECT_EQ(target.textId, 70);
    EXPECT_EQ(target.buttonShape, 223);
    EXPECT_EQ(move.textId, 587);
    EXPECT_EQ(move.buttonShape, 231);
    // The slots follow the function's own filling order, not the order in which the flags are
    // combined above.
    const int16_t texts[4] = {467, 468, 470, 471};
    const int16_t shapes[4] = {127, 128, 123, 122};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(abilities[i].textId, texts[i]) << i;
        EXPECT_EQ(abilities[i].buttonShape, shapes[i]) << i;
        EXPECT_EQ(abilities[i].flags, HOTSPOT_VISIBLE | HOTSPOT_PRE_DRAW) << i;
    }

    // Other equipment clears what the first one set.
    e = EquipRecord{};
    e.transportType = TRANSPORT_NAVAL;
    e.targetType = TARGET_HELI;
    e.moveMode = 14; // outside the table: counts as 0
    SetEquipmentBadges(&transport, &target, &move, abilities, &e);
    EXPECT_EQ(transport.textId, 30);
    EXPECT_EQ(transport.buttonShape, 221);
    EXPECT_EQ(target.textId, 73);
    EXPECT_EQ(target.buttonShape, 224);
    EXPECT_EQ(move.textId, 584);
    EXPECT_EQ(move.buttonShape, 228);
    // These are the records the first call filled, so an unused slot must be actively reset: -1
    // for text and shape, 0 for flags.
    for (const HotspotRecord& a : abilities) {
        EXPECT_EQ(a.textId, -1);
        EXPECT_EQ(a.buttonShape, -1);
        EXPECT_EQ(a.flags, 0);
    }

    // This transport type has no badge, so the naval shape 221 from the call before must go.
    e.transportType = TRANSPORT_AIRBORNE;
    SetEquipmentBadges(&transport, &target, &move, abilities, &e);
    EXPECT_EQ(transport.flags, 0);
    EXPECT_EQ(transport.buttonShape, -1);

    // Null equipment is accepted: the move badge falls back to mode 0, and the target gets text
    // 71.
    SetEquipmentBadges(&transport, &target, &move, abilities, nullptr);
    EXPECT_EQ(target.textId, 71);
    EXPECT_EQ(move.textId, 584);
    EXPECT_EQ(move.buttonShape, 228);
}

TEST_F(UnitPanel, ReadoutsMarkWhatAttachmentsRaise)
{
    EquipRecord& e = gEquipment[EQ_TANK];
    e.spotting = 2;
    e.profile = 3;
    e.move = 6;
    e.range = 1;
    e.softAttack = 4;
    e.hardAttack = 9;
    e.closeCombat = 3;
    e.groundDefense = 11;
    e.indirectDefense = 7;
    e.maxAmmo = 8;
    e.flags |= EQUIP_DEF_AIR_ATTACK;
    UnitRecord& u = NewUnit(0, 0, EQ_TANK);
    // Ammunition is held in half rounds, so 12 reads as 6 against the maximum of 8.
    u.ammo = 12;
    u.attachments[0] = ATTACHMENT_CAV;
    u.attachments[1] = ATTACHMENT_ANTITANK;

    ReadoutText r[READOUT_COUNT];
    FormatUnitReadouts(&u, true, r);
    EXPECT_STREQ(r[READOUT_AMMO].text, "6/8");
    // Cavalry: one more for spotting, one less for profile, both shown as raised.
    EXPECT_STREQ(r[READOUT_SPOTTING].text, "3");
    EXPECT_TRUE(r[READOUT_SPOTTING].raised);
    EXPECT_STREQ(r[READOUT_PROFILE].text, "2");
    EXPECT_TRUE(r[READOUT_PROFILE].raised);
    EXPECT_STREQ(r[READOUT_MOVE].text, "6");
    EXPECT_STREQ(r[READOUT_RANGE].text, "1");
    EXPECT_STREQ(r[READOUT_SOFT_ATTACK].text, "4");
    EXPECT_FALSE(r[READOUT_SOFT_ATTACK].raised);
    // The antitank section gives the hard attack its bonus.
    EXPECT_EQ(std::string(r[READOUT_HARD_ATTACK].text), std::to_string(GetHardAttack(&u)));
    // Without this check the comparison with GetHardAttack would still pass if the attachment
    // added nothing, as both sides would read 9.
    EXPECT_NE(std::string(r[READOUT_HARD_ATTACK].text), "9");
    EXPECT_TRUE(r[READOUT_HARD_ATTACK].raised);
    // Square brackets mark an attack that the equipment's flags make defensive only.
    EXPECT_STREQ(r[READOUT_AIR_ATTACK].text, "[0]");
    EXPECT_STREQ(r[READOUT_CLOSE_COMBAT].text, "3");
    EXPECT_STREQ(r[READOUT_CLOSE_COMBAT_2].text, "3");
    EXPECT_STREQ(r[READOUT_GROUND_DEFENSE].text, "11");
    EXPECT_STREQ(r[READOUT_INDIRECT_DEFENSE].text, "7");

    // With false as the second argument the maximum is left off, so "6/8" becomes "6".
    FormatUnitReadouts(&u, false, r);
    EXPECT_STREQ(r[READOUT_AMMO].text, "6");

    // All three equipment fields are zeroed to leave the unit with none; the readouts must then be
    // overwritten with empty text, since r still holds the earlier values.
    u.equip = u.currentEquip = 0;
    u.equipIds[0] = 0;
    FormatUnitReadouts(&u, true, r);
    for (const ReadoutText& t : r)
        EXPECT_STREQ(t.text, "");
}

TEST_F(UnitPanel, HoverTexts)
{
    // Grade lines start at 580, so grade 1 reads 581; leader powers are offset from 269 and
    // attachments from 19.
    Text(581, "Veteran, %d experience");
    Text(580, "%s broken %d"); // a damaged format line: the plain number stands in
    Text(269 + POWER_ATTACK, "Aggressive");
    Text(269 + POWER_GOOD_CLOSE_ATTACK, "Close fighter");
    Text(19 + ATTACHMENT_FIST, "Fire support team");

    UnitRecord& u = NewUnit(0, 0, EQ_TANK);
    u.experience = 140;
    u.flags |= UNIT_FLAG_GRADE_1;
    char out[64];
    EXPECT_TRUE(FormatGradeText(&u, out, sizeof out));
    EXPECT_STREQ(out, "Veteran, 140 experience");
    u.flags &= ~UNIT_FLAG_GRADE_1;
    EXPECT_TRUE(FormatGradeText(&u, out, sizeof out));
    EXPECT_STREQ(out, "140");

    // With no leader the call returns false and also empties the buffer, which held "140" until
    // now.
    EXPECT_FALSE(FormatLeaderPowers(&u, out, sizeof out));
    EXPECT_STREQ(out, "");
    gLeaders[0][0].power = POWER_ATTACK;
    // The slot number counts from 1, so 1 leads to gLeaders[0][0].
    u.leaderSlot = 1;
    ASSERT_NE(GetUnitLeader(&u), nullptr);
    EXPECT_TRUE(FormatLeaderPowers(&u, out, sizeof out));
    EXPECT_STREQ(out, "Aggressive");
    // The class power comes first in the joined text, although it was set second here.
    gLeaders[0][0].classPower = POWER_GOOD_CLOSE_ATTACK;
    EXPECT_TRUE(FormatLeaderPowers(&u, out, sizeof out));
    EXPECT_STREQ(out, "Close fighter/Aggressive");

    // No attachment is set yet, so the name lookup fails; below, filling index 1 makes that index
    // alone succeed.
    EXPECT_FALSE(FormatAttachmentName(&u, 0, out, sizeof out));
    u.attachments[1] = ATTACHMENT_FIST;
    EXPECT_TRUE(FormatAttachmentName(&u, 1, out, sizeof out));
    EXPECT_STREQ(out, "Fire support team");
    EXPECT_FALSE(FormatAttachmentName(&u, 2, out, sizeof out));
}

} // namespace

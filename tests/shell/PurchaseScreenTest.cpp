// Covers Src/shell/Purchscrn.cpp.
// A player's walk over the purchase screen of the default scenario: the real program,
// started from the start menu, opened from the main bar and played by clicks. At each
// step the game's state is checked and a picture kept: buying within the prestige and
// being refused past it (and with no free unit slot), another nation, class and grade,
// two attachments taken and the rest greyed, a bought unit disbanded for its price, the
// two lists scrolled, done, and the upgrade screen for one of the player's units.
#include <gtest/gtest.h>

#include <vector>

#include <cstring>
#include <functional>
#include <string>

#include "data/Equip.h"
#include "data/Scenario.h"
#include "engine/Draw.h"
#include "engine/Gui.h"
#include "engine/Hotspot.h"
#include "engine/Modal.h"
#include "engine/TextDraw.h"
#include "rules/GameState.h"
#include "rules/Place.h"
#include "rules/PurchaseRules.h"
#include "rules/Rating.h"
#include "rules/Unit.h"
#include "shell/Mainmenu.h"
#include "shell/Purchscrn.h"
#include "support/HeadlessPlayer.h"
#include "support/HotSeatStart.h"
#include "support/ScreenPng.h"

namespace {

// The main bar's purchase button.
constexpr int BAR_X = 774, PURCHASE_Y = 161;
constexpr int US = 0;
constexpr int COUNTRY_US = 1, COUNTRY_UK = 9;

// Points of the screen's buttons clear of the entries that overlap them.
constexpr int BUY_X = 582, BUY_Y = 527;
constexpr int DISBAND_X = 648, DISBAND_Y = 527;
constexpr int DONE_X = 736, DONE_Y = 527;
constexpr int NEXT_NATION_X = 80, NEXT_NATION_Y = 64;
constexpr int GRADE_X = 41;
constexpr int kGradeY[3] = {62, 92, 122};

int EquipRowX(int r)
{
    return (r % 2 ? 266 : 124) + 58;
}
int EquipRowY(int r)
{
    return 68 + 86 * (r / 2) + 20;
}
int TabY(int tab)
{
    return 143 + 58 * tab + 25;
}
int AttachmentX(int code)
{
    const int n = code - 1;
    return (n == 6 ? 323 : 127 + 33 * n) + 13;
}
constexpr int ATTACHMENT_Y = 516;
int UnitRowY(int r)
{
    return 68 + 72 * r + 40;
}
constexpr int UNIT_ROW_X = 690;

bool Selected(int entry)
{
    return (gPurchaseButtons[entry].flags & HOTSPOT_SELECTED) != 0;
}
bool Active(int entry)
{
    return (gPurchaseButtons[entry].flags & HOTSPOT_ACTIVE) != 0;
}

// Clicks the unit list's row of the unit, which must be in view.
std::function<bool(int&, int&)> RowOfUnit(const int& unitIx)
{
    return [&unitIx](int& x, int& y) {
        for (int r = 0; r < PURCHASE_UNIT_ROWS; ++r) {
            const int i = gPurchasedListTop + r;
            if (i < gPlaceCount && gPlaceTable[i].unitIx == unitIx) {
                x = UNIT_ROW_X;
                y = UnitRowY(r);
                return true;
            }
        }
        ADD_FAILURE() << "unit " << unitIx << " is not in view";
        return false;
    };
}

int AttachButton(int code)
{
    return PB_ATTACH_FIRST + code - 1;
}

int CountWaiting(int player)
{
    int n = 0;
    for (const UnitRecord& u : gUnits[player])
        n += u.status == UNIT_STATUS_WAITING && u.arrivalTurn == 0;
    return n;
}

// The pixels of the rating badges, to tell whether the pointer left them as it found them.
std::vector<uint16_t> BadgePicture()
{
    std::vector<uint16_t> out;
    for (int y = 208; y < 208 + 4 * 53; ++y)
        for (int x = 420; x < 420 + 4 * 44; ++x)
            out.push_back(gPrimarySurface->row(y)[x]);
    return out;
}

} // namespace

// The walk's player, started on a hot-seat scenario, and what one stretch of the walk
// finds for a later one to check. The steps only queue the script: it is played, and
// its checks run, when the test runs the player at the end.
class PurchaseScreen : public ::testing::Test {
  protected:
    void SetUp() override
    {
        player.OnPresent([this] {
            // One-button prompts are read and ended; the disband question is answered yes.
            if (gGameMode != MODE_PROMPT || !player.platform().window.queue.empty()) return;
            if (gPromptTwoButtons) {
                if (!questionShot)
                    questionShot = WriteSurfacePng(gPrimarySurface,
                                                   player.artefacts() + "9-disband-question.png");
                const HotspotRect& ok = gPromptButtons[0].rect;
                player.platform().window.PushClick((ok.left + ok.right) / 2,
                                                   (ok.top + ok.bottom) / 2);
            } else {
                player.platform().window.PushClick(400, 300);
            }
        });
        player.Wait(10).Do([] { StartHotSeatScenario(); }).Wait(20);
    }

    // The main bar's purchase button opens the screen on the player's first nation.
    void OpenTheScreen()
    {
        player.Do([this] {
            ASSERT_EQ(gGameMode, MODE_MAIN_MAP);
            ASSERT_EQ(int(gCurrentPlayer), US);
            waitingAtStart = CountWaiting(US);
            gPrestige[US] = 3000;
        });
        player.Click(BAR_X, PURCHASE_Y).Wait(10).Capture("1-opened");
        player.Do([this] {
            ASSERT_EQ(gGameMode, MODE_PURCHASE);
            EXPECT_EQ(gPurchaseCountry, COUNTRY_US);
            EXPECT_EQ(gPurchaseClass, CLASS_TANK) << "the tank tab comes first";
            EXPECT_TRUE(Selected(PB_TAB_FIRST + 5));
            EXPECT_GT(gEquipListCount, 1);
            EXPECT_FALSE(Active(PB_CONFIRM)) << "nothing chosen yet";
            EXPECT_FALSE(Active(PB_DISBAND));
            EXPECT_EQ(gPlaceCount, waitingAtStart);
        });
    }

    // The dearest tank is chosen and bought: its value x 10 at grade 0.
    void ChooseTheDearestTank()
    {
        player.Click(EquipRowX(0), EquipRowY(0)).Wait(5);
        player.Do([this] {
            tank = gEquipList[0];
            tankPrice = gEquipment[tank].value * 10;
            EXPECT_EQ(gPurchaseEquipment, tank);
            EXPECT_TRUE(gCandidateIsNew);
            EXPECT_TRUE(Selected(PB_EQUIP_ROW_FIRST));
            EXPECT_TRUE(Active(PB_CONFIRM));
            EXPECT_TRUE(Selected(PB_GRADE_FIRST)) << "grade 0 to begin with";
        });
        player.Capture("2-chosen");
    }

    // The pointer over a rating badge flashes it and sweeps across the others: every
    // number under a badge stays, and once the pointer is off them they look as before.
    void SweepThePointerOverTheBadges()
    {
        player.Move(700, 300).Wait(5).Do([this] { badgesBefore = BadgePicture(); });
        player.Move(485, 285).Wait(8).Capture("2-badge-hovered");
        for (int x = 430; x <= 590; x += 8)
            player.Move(x, 300).Wait(1);
        for (int y = 220; y <= 420; y += 8)
            player.Move(530, y).Wait(1);
        player.Move(700, 300).Wait(8).Do([this] {
            EXPECT_TRUE(BadgePicture() == badgesBefore) << "a badge's number went with the pointer";
        });
        player.Capture("2-after-sweep");
    }

    void BuyTheTank()
    {
        player.Click(BUY_X, BUY_Y).Wait(5).Capture("3-bought");
        player.Do([this] {
            EXPECT_EQ(gPrestige[US], 3000 - tankPrice);
            ASSERT_EQ(gPlaceCount, waitingAtStart + 1);
            for (int i = 0; i < gPlaceCount; ++i)
                if (gUnits[US][gPlaceTable[i].unitIx].equipIds[0] == tank)
                    bought = gPlaceTable[i].unitIx;
            ASSERT_GE(bought, 0);
            EXPECT_EQ(int(gUnits[US][bought].status), UNIT_STATUS_WAITING);
            EXPECT_EQ(gPurchaseMessage[0], 0);
            // Past the prestige: grade 1 makes the tank cost more than what is left.
            gPrestige[US] = uint16_t(tankPrice);
        });
    }

    void RefusePastThePrestige()
    {
        player.Click(GRADE_X, kGradeY[1]).Wait(5);
        player.Move(BUY_X, BUY_Y).Wait(8).Capture("4-refused-prestige");
        player.Click(BUY_X, BUY_Y).Wait(5);
        player.Do([this] {
            EXPECT_EQ(gPurchaseGrade, 1);
            EXPECT_FALSE(Active(PB_CONFIRM)) << "grey past the prestige";
            EXPECT_EQ(gPrestige[US], tankPrice) << "nothing was taken";
            EXPECT_EQ(gPlaceCount, waitingAtStart + 1) << "nothing was bought";
            EXPECT_NE(std::strstr(gPurchaseMessage, "prestige"), nullptr) << gPurchaseMessage;
            EXPECT_NE(std::strstr(gFloatingTexts[0].text, "prestige"), nullptr)
                << "the grey buy button says why: " << gFloatingTexts[0].text;
            gPrestige[US] = 3000;
        });
    }

    // No free unit slot: every free slot of the player taken by a unit arriving later.
    void RefuseWithNoFreeSlot()
    {
        player.Click(GRADE_X, kGradeY[0]).Wait(5);
        player.Do([] {
            for (UnitRecord& u : gUnits[US])
                if (u.status == UNIT_STATUS_FREE) {
                    u.status = UNIT_STATUS_WAITING;
                    u.arrivalTurn = 99;
                    u.player = US;
                }
            EXPECT_TRUE(Active(PB_CONFIRM));
        });
        player.Click(BUY_X, BUY_Y).Wait(5).Capture("5-refused-no-slot");
        player.Do([this] {
            EXPECT_EQ(gPrestige[US], 3000);
            EXPECT_EQ(gPlaceCount, waitingAtStart + 1);
            EXPECT_NE(std::strstr(gPurchaseMessage, "slot"), nullptr) << gPurchaseMessage;
            for (UnitRecord& u : gUnits[US])
                if (u.status == UNIT_STATUS_WAITING && u.arrivalTurn == 99) u = UnitRecord{};
        });
    }

    // Equipment not yet in service at the scenario's date is refused with its reason.
    void RefuseWhatIsNotYetInService()
    {
        player.Do([this] {
            startYear = gEquipment[tank].startYear;
            gEquipment[tank].startYear = uint8_t(gScenarioHeader.year + 1);
        });
        player.Click(BUY_X, BUY_Y).Wait(5);
        player.Do([this] {
            gEquipment[tank].startYear = startYear;
            EXPECT_EQ(gPrestige[US], 3000);
            EXPECT_EQ(gPlaceCount, waitingAtStart + 1);
            EXPECT_NE(std::strstr(gPurchaseMessage, "service"), nullptr) << gPurchaseMessage;
        });
    }

    // The next nation: Britain, whose flag slides in; it is in neither side group, so
    // its own equipment only, and no grade 2. Then back to the United States (the list
    // wraps after the last nation).
    void VisitBritainAndComeBack()
    {
        player.Click(NEXT_NATION_X, NEXT_NATION_Y).Wait(5).Capture("6-next-nation");
        player.Do([] {
            EXPECT_EQ(gPurchaseNationSlot, 1);
            EXPECT_EQ(gPurchaseCountry, COUNTRY_UK);
            EXPECT_FALSE(gCandidateIsNew) << "the candidate of the other nation is dropped";
            for (int i = 0; i < gEquipListCount; ++i)
                EXPECT_EQ(gEquipment[gEquipList[i]].country, COUNTRY_UK);
        });
        player.Click(EquipRowX(0), EquipRowY(0)).Wait(5).Click(GRADE_X, kGradeY[2]).Wait(5);
        player.Do([] {
            EXPECT_TRUE(gCandidateIsNew);
            EXPECT_FALSE(Active(PB_GRADE_FIRST + 2)) << "grade 2 is grey for Britain";
            EXPECT_EQ(gPurchaseGrade, 0);
        });
        player.Click(NEXT_NATION_X, NEXT_NATION_Y).Wait(5);
        player.Do([] { EXPECT_EQ(gPurchaseCountry, COUNTRY_US); });
    }

    // The infantry tab, grade 2, and two attachments: the other buttons grey out, and
    // come back while one of the two is off again.
    void ChooseAVeteranWithTwoAttachments()
    {
        player.Click(55, TabY(3)).Wait(5).Click(EquipRowX(0), EquipRowY(0)).Wait(5);
        player.Click(GRADE_X, kGradeY[2]).Wait(5);
        player.Click(AttachmentX(ATTACHMENT_CAV), ATTACHMENT_Y).Wait(3);
        player.Click(AttachmentX(ATTACHMENT_ANTITANK), ATTACHMENT_Y).Wait(3);
        player.Capture("7-infantry-grade2-two-attachments");
        player.Do([this] {
            EXPECT_EQ(gPurchaseClass, CLASS_INFANTRY);
            EXPECT_TRUE(Selected(PB_TAB_FIRST + 3));
            infantry = gPurchaseEquipment;
            ASSERT_NE(infantry, 0);
            EXPECT_EQ(gEquipment[infantry].equipClass, CLASS_INFANTRY);
            EXPECT_EQ(gPurchaseGrade, 2);
            EXPECT_TRUE(gUnitWorkCopy.flags & UNIT_FLAG_GRADE_2);
            EXPECT_EQ(int(gUnitWorkCopy.experience), 200);
            EXPECT_TRUE(Selected(AttachButton(ATTACHMENT_CAV)));
            EXPECT_TRUE(Selected(AttachButton(ATTACHMENT_ANTITANK)));
            for (int code = 1; code <= 9; ++code) {
                if (code != ATTACHMENT_CAV && code != ATTACHMENT_ANTITANK) {
                    EXPECT_FALSE(Active(AttachButton(code))) << "attachment " << code;
                }
            }
            // Side 1 pays 30 for each.
            EXPECT_EQ(gAttachmentPriceTotal, 60);
        });
        player.Click(AttachmentX(ATTACHMENT_CAV), ATTACHMENT_Y).Wait(3);
        player.Do([] {
            EXPECT_EQ(gAttachmentPriceTotal, 30);
            EXPECT_TRUE(Active(AttachButton(ATTACHMENT_MUNITION)));
            EXPECT_TRUE(Active(AttachButton(ATTACHMENT_CAV)));
        });
        player.Click(AttachmentX(ATTACHMENT_CAV), ATTACHMENT_Y).Wait(3);
    }

    void BuyTheVeteran()
    {
        player.Do([this] { infantryPrice = gEquipment[infantry].value * 10 * 18 / 10 + 60; });
        player.Click(BUY_X, BUY_Y).Wait(5);
        player.Do([this] {
            EXPECT_EQ(gPrestige[US], 3000 - infantryPrice);
            for (int i = 0; i < gPlaceCount; ++i)
                if (gUnits[US][gPlaceTable[i].unitIx].equipIds[0] == infantry)
                    veteran = gPlaceTable[i].unitIx;
            ASSERT_GE(veteran, 0);
            const UnitRecord& u = gUnits[US][veteran];
            EXPECT_EQ(int(u.level), 2);
            EXPECT_EQ(u.attachments[0] + u.attachments[1], ATTACHMENT_CAV + ATTACHMENT_ANTITANK);
            EXPECT_FALSE(u.flags & UNIT_FLAG_SCENARIO) << "bought units carry no flag 0x4";
        });
    }

    // The veteran is chosen in the list and disbanded: its price comes back.
    void DisbandTheVeteranForItsPrice()
    {
        player.Do([this] {
            ScrollPurchasedListTo(int16_t(veteran));
            UpdatePurchasedRows(false);
        });
        player.ClickWhere(RowOfUnit(veteran));
        player.Wait(5).Capture("8-unit-chosen");
        player.Do([this] {
            EXPECT_EQ(gPurchaseUnit, veteran);
            EXPECT_TRUE(gCandidateIsUnit);
            EXPECT_TRUE(Active(PB_DISBAND));
        });
        player.Click(DISBAND_X, DISBAND_Y).Wait(10).Capture("9-disbanded");
        player.Do([this] {
            EXPECT_EQ(gGameMode, MODE_PURCHASE);
            EXPECT_EQ(int(gUnits[US][veteran].status), UNIT_STATUS_FREE);
            EXPECT_EQ(gPrestige[US], 3000) << "the whole price comes back";
            EXPECT_EQ(gPlaceCount, waitingAtStart + 1);
            EXPECT_EQ(gPurchaseUnit, -1);
            EXPECT_TRUE(questionShot) << "the question was asked";
        });
    }

    // The first tank becomes a reward unit: disbanding it gives nothing back.
    void DisbandARewardUnitForNothing()
    {
        player.Do([this] {
            gUnits[US][bought].flags |= UNIT_FLAG_REWARD;
            ScrollPurchasedListTo(int16_t(bought));
            UpdatePurchasedRows(false);
        });
        player.ClickWhere(RowOfUnit(bought)).Wait(5).Click(DISBAND_X, DISBAND_Y).Wait(10);
        player.Do([this] {
            EXPECT_EQ(int(gUnits[US][bought].status), UNIT_STATUS_FREE);
            EXPECT_EQ(gPrestige[US], 3000) << "a reward unit refunds nothing";
            EXPECT_EQ(gPlaceCount, waitingAtStart);
        });
    }

    // A list longer than its rows: 25 tanks.
    void ScrollTheEquipmentList()
    {
        player.Do([] {
            // Copies of a US tank in spare catalogue entries, at dearer and dearer values.
            int source = 0;
            for (int i = 1; i < MAX_EQUIPMENT; ++i)
                if (gEquipment[i].equipClass == CLASS_TANK && gEquipment[i].country == COUNTRY_US &&
                    !(gEquipment[i].flags & EQUIP_NO_BUY))
                    source = i;
            ASSERT_GT(source, 0);
            CollectPurchaseList(CLASS_TANK, COUNTRY_US, gScenarioHeader.year, gScenarioHeader.month,
                                0, 0);
            int extra = 25 - gEquipListCount;
            for (int i = 900; extra > 0; ++i, --extra) {
                gEquipment[i] = gEquipment[source];
                gEquipment[i].index = int16_t(i);
                gEquipment[i].value = uint8_t(100 + i - 900);
            }
        });
        player.Click(55, TabY(5)).Wait(5);
        player.Do([] {
            ASSERT_EQ(gEquipListCount, 25);
            EXPECT_EQ(gEquipListTop, 0);
        });
        player.Click(400, 468).Wait(3);
        player.Do([] { EXPECT_EQ(gEquipListTop, 10); });
        player.Click(400, 468).Wait(3).Capture("10-equipment-scrolled");
        player.Do([] { EXPECT_EQ(gEquipListTop, 15) << "the last page shows entries 15..24"; });
        player.Click(400, 83).Wait(3);
        player.Do([] { EXPECT_EQ(gEquipListTop, 5); });
        player.Click(400, 83).Wait(3);
        player.Do([] { EXPECT_EQ(gEquipListTop, 0); });
    }

    // Eight units waiting: the first tank of the list is bought until there are, and
    // their list scrolls.
    void BuyEightAndScrollTheUnitList()
    {
        player.Do([] { gPrestige[US] = 30000; });
        for (int k = 0; k < 8; ++k) {
            player.ClickWhere([](int& x, int& y) {
                if (gPlaceCount >= 8) return false;
                x = EquipRowX(0);
                y = EquipRowY(0);
                return true;
            });
            player.Wait(3);
            player.ClickWhere([](int& x, int& y) {
                if (gPlaceCount >= 8) return false;
                x = BUY_X;
                y = BUY_Y;
                return true;
            });
            player.Wait(3);
        }
        player.Do([] {
            ASSERT_EQ(gPlaceCount, 8);
            gPurchasedListTop = 0;
            UpdatePurchasedRows(false);
        });
        player.Click(768, 484).Wait(3).Capture("11-units-scrolled");
        player.Do([] { EXPECT_EQ(gPurchasedListTop, 2) << "units 2..7 of 8"; });
        player.Click(768, 83).Wait(3);
        player.Do([] { EXPECT_EQ(gPurchasedListTop, 0); });
    }

    // Done: with units waiting, the deployment panel (where this build has it).
    void FinishTheScreen()
    {
        player.Click(DONE_X, DONE_Y).Wait(10);
        player.Do([] {
            EXPECT_EQ(gGameMode, ScreenBuilt(MODE_DEPLOY) ? MODE_DEPLOY : MODE_MAIN_MAP);
            if (gGameMode != MODE_MAIN_MAP) SetGameMode(MODE_MAIN_MAP, 1);
        });
    }

    // The upgrade screen for one of the tanks just bought (units of the scenario carry
    // flag 0x4 and are not upgraded). Its equipment is the dearest of the list; the next
    // one is 1 cheaper in value: at full strength and without a leader that is 10 x -1,
    // and grade 2 (still chosen from the infantry) makes it -18, given back.
    void OpenTheUpgradeScreen()
    {
        player.Do([this] {
            // One of the eight bought last, of the dearest tank.
            for (int i = 0; i < gPlaceCount; ++i) {
                const UnitRecord& u = gUnits[US][gPlaceTable[i].unitIx];
                if (UnitEquip(&u) && UnitEquip(&u)->equipClass == CLASS_TANK &&
                    (chosen < 0 || UnitEquip(&u)->value > UnitEquip(&gUnits[US][chosen])->value))
                    chosen = u.unitIx;
            }
            ASSERT_GE(chosen, 0);
            const UnitRecord& u = gUnits[US][chosen];
            ASSERT_EQ(int(u.maxStrength), int(GetMaxStrength(&u)));
            ASSERT_EQ(int(u.leaderSlot), 0);
            ASSERT_EQ(GetUnitGrade(&u), 2);
            oldEquip = u.equipIds[0];
            gPrestige[US] = 5000;
            OpenUpgradeScreen(&gUnits[US][chosen]);
        });
        player.Wait(5).Capture("12-upgrade");
        player.Do([this] {
            ASSERT_EQ(gGameMode, MODE_UPGRADE);
            EXPECT_EQ(gPurchaseUnit, chosen);
            EXPECT_TRUE(gCandidateIsUnit);
            EXPECT_EQ(gPurchaseClass, CLASS_TANK);
            EXPECT_EQ(gPurchaseCountry, gUnits[US][chosen].country);
            EXPECT_EQ(gPurchaseButtons[PB_DISBAND].flags & HOTSPOT_VISIBLE, 0);
            EXPECT_EQ(gPurchaseButtons[PB_GRADE_FIRST].flags & HOTSPOT_VISIBLE, 0);
            EXPECT_EQ(gPurchaseButtons[PB_NEXT_NATION].flags & HOTSPOT_VISIBLE, 0);
            EXPECT_EQ(gPurchaseGrade, -1);
            EXPECT_TRUE(Active(PB_CONFIRM));
            ASSERT_GT(gEquipListCount, 1);
            EXPECT_EQ(gEquipList[0], oldEquip);
            newEquip = gEquipList[1];
            EXPECT_EQ(gEquipment[newEquip].value + 1, gEquipment[oldEquip].value);
        });
    }

    void UpgradeToTheCheaperTank()
    {
        player.Click(EquipRowX(1), EquipRowY(1)).Wait(5).Capture("13-upgrade-chosen");
        player.Do(
            [] { EXPECT_TRUE(Active(PB_CONFIRM)) << "a negative price keeps the button active"; });
        player.Click(BUY_X, BUY_Y).Wait(5).Capture("14-upgraded");
        player.Do([this] {
            const UnitRecord& u = gUnits[US][chosen];
            EXPECT_EQ(int(u.equipIds[0]), newEquip);
            EXPECT_EQ(int(u.currentEquip), newEquip);
            EXPECT_EQ(int(u.equipIds[1]), 0);
            EXPECT_EQ(int(gPrestige[US]), 5000 + 18);
            EXPECT_EQ(int(u.ammo), 2 * GetMaxAmmo(&u));
        });
        player.Click(DONE_X, DONE_Y).Wait(10);
        player.Do([] { EXPECT_NE(gGameMode, MODE_UPGRADE); });
    }

    HeadlessPlayer player{"PurchaseScreen"};
    bool questionShot = false;
    int waitingAtStart = 0;
    int tank = 0, tankPrice = 0, bought = -1;
    std::vector<uint16_t> badgesBefore;
    uint8_t startYear = 0;
    int infantry = 0, infantryPrice = 0, veteran = -1;
    int chosen = -1, oldEquip = 0, newEquip = 0;
};

TEST_F(PurchaseScreen, APlayerBuysIsRefusedChoosesDisbandsScrollsAndUpgrades)
{
    OpenTheScreen();
    ChooseTheDearestTank();
    SweepThePointerOverTheBadges();
    BuyTheTank();
    RefusePastThePrestige();
    RefuseWithNoFreeSlot();
    RefuseWhatIsNotYetInService();
    VisitBritainAndComeBack();
    ChooseAVeteranWithTwoAttachments();
    BuyTheVeteran();
    DisbandTheVeteranForItsPrice();
    DisbandARewardUnitForNothing();
    ScrollTheEquipmentList();
    BuyEightAndScrollTheUnitList();
    FinishTheScreen();
    OpenTheUpgradeScreen();
    UpgradeToTheCheaperTank();
    EXPECT_EQ(player.Run(), 0);
}

// A purchase that goes through but leaves too little for another of the same: the
// tank is bought, and the bottom bar notes what the next would cost in the bar's own
// colour, with no refusal over the top bar.
TEST_F(PurchaseScreen, ABuyThatLeavesTooLittleForAnotherIsNotRefused)
{
    OpenTheScreen();
    ChooseTheDearestTank();
    player.Do([this] { gPrestige[US] = uint16_t(tankPrice + 25); });
    player.Click(BUY_X, BUY_Y).Wait(5).Move(700, 300).Wait(8).Capture("1-bought-last");
    player.Do([this] {
        EXPECT_EQ(int(gPrestige[US]), 25) << "the tank was bought";
        EXPECT_EQ(gPlaceCount, waitingAtStart + 1);
        const std::string message = gPurchaseMessage;
        EXPECT_EQ(message.find("Not enough"), std::string::npos) << message;
        EXPECT_NE(message.find("Another costs " + std::to_string(tankPrice)), std::string::npos)
            << message;
        EXPECT_NE(message.find("25 at hand"), std::string::npos) << message;
        // No orange letters anywhere on the bottom bar.
        const uint16_t orange = TextColourToPixel16(TEXT_COLOUR_ORANGE);
        int orangeDots = 0;
        for (int y = 578; y < 596; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                orangeDots += gPrimarySurface->row(y)[x] == orange;
        EXPECT_EQ(orangeDots, 0);
        EXPECT_FALSE(Active(PB_CONFIRM)) << "another would be past the prestige";
    });
    EXPECT_EQ(player.Run(), 0);
}

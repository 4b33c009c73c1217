// Every message type's fields are checked before its handler runs: a message with one
// bad field is numbered and receipted like any other, then voided, and changes nothing.
// The game is the default scenario with the peer seated in slot 1, whose turn it is.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "data/Equip.h"
#include "data/Files.h"
#include "data/Scenario.h"
#include "engine/Gui.h"
#include "network/NetFixture.h"
#include "shell/Mapclick.h"
#include "platform/Kernel.h"
#include "rules/GameState.h"
#include "support/BadFields.h"
#include "support/MachineState.h"
#include "support/TestSupport.h"

namespace {

class Validation : public NetFixture {
  protected:
    static void SetUpTestSuite()
    {
        sUser = new TempDir;
        KernelSetFolders(DatasetDir(), sUser->path());
        const std::string catalogue = GamePath(DatasetDir() + "equip97.eqp");
        sReady = InitDataPaths() && LoadEquipmentFile(catalogue.c_str());
    }
    static void TearDownTestSuite()
    {
        KernelSetFolders("", "");
        delete sUser;
    }
    void SetUp() override
    {
        NetFixture::SetUp();
        ASSERT_TRUE(sReady);
        char path[MAX_PATH_CHARS];
        gGameState = GameState{};
        ASSERT_TRUE(LoadScenarioFile(MakeScenarioPath("dunmere.scn", path), false, true));
        gCurrentPlayer = 1;
        gGameMode = MODE_MAIN_MAP;
        HostWithPeer();
    }
    void TearDown() override
    {
        gCurrentPlayer = -1;
        NetFixture::TearDown();
    }
    static TempDir* sUser;
    static bool sReady;
};
TempDir* Validation::sUser = nullptr;
bool Validation::sReady = false;

TEST_F(Validation, OneBadFieldVoidsTheMessageAfterItsReceipt)
{
    int32_t number = 0;
    for (const BadField& c : BadFields()) {
        const MachineState before = CaptureMachine();
        const MultiPlayerRecord table1 = gMultiPlayerTable[1];
        const uint32_t faults = gNetDropStats.fieldFaults;
        PeerSendMessage(c.type, c.payload.data(), int(c.payload.size()), ++number);
        ReceiveMessages();
        EXPECT_EQ(gNetDropStats.fieldFaults, faults + 1) << c.what;
        EXPECT_EQ(FirstDifference(before, CaptureMachine()), -1) << c.what;
        EXPECT_EQ(std::memcmp(&table1, &gMultiPlayerTable[1], sizeof table1), 0) << c.what;
        EXPECT_EQ(gLastReceived[1], number) << c.what;
        const std::vector<Wire> w = PeerRead();
        EXPECT_EQ(Count(w, MSG_RECEIPT), 1) << c.what;
        EXPECT_TRUE(NetworkOpen()) << c.what;
    }
    EXPECT_EQ(gGameMode, MODE_MAIN_MAP);
}

TEST_F(Validation, AGoodMessageStillPlaysAfterTheBadOnes)
{
    int32_t number = 0;
    for (const BadField& c : BadFields())
        PeerSendMessage(c.type, c.payload.data(), int(c.payload.size()), ++number);
    PeerChat("still here", ++number);
    ReceiveMessages();
    ASSERT_GT(gChatIx, 0);
    EXPECT_STREQ(gChatLines[gChatIx - 1].text, "still here");
}

} // namespace

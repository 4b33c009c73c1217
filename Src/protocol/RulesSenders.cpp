// Sends this machine's own rule actions to the other machines of a network game.
#include "protocol/RulesSenders.h"

#include "protocol/Remote.h"
#include "rules/Events.h"
#include "rules/GameState.h"

namespace {

// Turns each rules event into one call of a matching Message function, passing the arguments on in
// the order they came. The attack, end-of-turn and activation handlers test gNetworkGame first;
// the others call without a test, so their messages are requested whenever the event is raised.
// The class holds no data, so one instance serves the whole program, and NetworkRulesListener
// hands it out as a plain SenderEvents.
class RulesSenders final : public SenderEvents {
  public:
    void AttackResolved(const UnitRecord* attacker, const UnitRecord* defender, int range,
                        CombatAmbush ambush, CombatVerbosity verbose, AttackKind kind) override
    {
        // Outside a network game the event ends here and no message is requested.
        if (gNetworkGame) MessageAttackUnit(attacker, defender, range, ambush, verbose, kind);
    }
    void AirMissionFlown(int player, int type, int cargoIx, int x, int y) override
    {
        MessageAirMission(player, type, cargoIx, x, y);
    }
    void HiddenAirDefenceFired(int player, int unitIx, int recon) override
    {
        MessageFireHiddenADA(player, unitIx, recon);
    }
    void TriggerFired(int x, int y, const UnitRecord* unit, int diceFollow) override
    {
        MessageGoodTrigger(x, y, unit, diceFollow);
    }
    void TurnEnded() override
    {
        if (gNetworkGame) MessageEndTurn();
    }
    void UnitActivated(int player, int unitIx, ViewScroll scroll) override
    {
        if (gNetworkGame) MessageSetUnitActive(player, unitIx, scroll);
    }
    // skipTest travels with the placement instead of being acted on here.
    void UnitPlaced(int x, int y, const UnitRecord* unit, PlacementTest skipTest) override
    {
        MessagePlaceUnit(x, y, unit, skipTest);
    }
    void UnitPickedUp(const UnitRecord* unit) override { MessagePickUpUnit(unit); }
    void UnitDestroyed(const UnitRecord* unit, MoveAnimation animate) override
    {
        MessageDestroyUnit(unit, animate);
    }
    void UnitReinforced(const UnitRecord* unit, int strengthAdded, int cost) override
    {
        MessageReplacements(unit, strengthAdded, cost);
    }
    void UnitEmbarked(const UnitRecord* unit) override { MessageEmbark(unit); }
    void UnitDisembarked(const UnitRecord* unit, int x, int y) override
    {
        MessageDisembark(unit, x, y);
    }
    void MoveUndone(int player, int unitIx) override { MessageAbortMove(player, unitIx); }
    void UnitMountChanged(const UnitRecord* unit, int slot, int equipment) override
    {
        MessageChangeMount(unit, slot, equipment);
    }
    // The request is passed on by reference; this handler makes no copy of it.
    void UnitBought(const PurchaseRequest& request) override { MessagePurchase(request); }
    void WaitingUnitSold(int player, int unitIx, int refund) override
    {
        MessageSellUnit(player, unitIx, refund);
    }
    void BridgeDemolished(const UnitRecord* engineer, int column, int row) override
    {
        MessageDemolishBridge(engineer, column, row);
    }
    void UnitMoveMade(int player, int unitIx, int column, int row) override
    {
        MessageMoveUnit(player, unitIx, column, row);
    }
};

} // namespace

// The listener is built on the first call and lives until the program ends, so it does not depend
// on the start-up order of other globals. Callers get a reference to the same object each time and
// must not delete it.
SenderEvents& NetworkRulesListener()
{
    static RulesSenders senders;
    return senders;
}

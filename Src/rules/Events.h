// What the rules tell the layers above them, split by who listens: what the network sends
// (this machine's own actions, which the other machines replay), what the display shows
// (prints, waits, redraws, sounds, the units' pictures) and what the screens hear (the
// main bar, the turn and score screens, the deployment list, the editors' lists). The
// rules raise each event where it happens at the listeners installed for its audience; a
// listener overrides those it hears, and every other one does nothing. The few things the
// rules ask of the display have one installed answer, with defaults for none. With no
// listener and no answer installed the rules run alone and reach the same game state.
#pragma once
#include <cstdint>
#include <type_traits>
#include "rules/CallFlags.h"

struct PurchaseRequest;
struct UnitRecord;

// How an attack is replayed on the other machines, so that they do around PerformAttack
// what the acting machine did.
enum AttackKind : uint8_t {
    ATTACK_BY_RULES = 0, // an attack the rules or the computer made: PerformAttack alone
    ATTACK_BY_CLICK = 1, // a player's attack: PerformAttack, then the attacker's action ends
    ATTACK_REACTION = 2, // reaction fire at a unit that moved (ReactionAttack)
};

// This machine's own actions, for the network to send. None is raised while a received
// message is played.
class SenderEvents {
  public:
    virtual ~SenderEvents() = default;

    // An attack was resolved, before its combatants are written back; kind is the one of
    // the AttackKindScope around it.
    virtual void AttackResolved(const UnitRecord* attacker, const UnitRecord* defender, int range,
                                CombatAmbush ambush, CombatVerbosity verbose, AttackKind kind)
    {
    }
    virtual void AirMissionFlown(int player, int type, int cargoIx, int x, int y) {}
    virtual void HiddenAirDefenceFired(int player, int unitIx, int recon) {}
    virtual void TriggerFired(int x, int y, const UnitRecord* unit, int diceFollow) {}
    virtual void TurnEnded() {}
    virtual void UnitActivated(int player, int unitIx, ViewScroll scroll) {}
    virtual void UnitPlaced(int x, int y, const UnitRecord* unit, PlacementTest skipTest) {}
    virtual void UnitPickedUp(const UnitRecord* unit) {}
    virtual void UnitDestroyed(const UnitRecord* unit, MoveAnimation animate) {}
    virtual void UnitReinforced(const UnitRecord* unit, int strengthAdded, int cost) {}
    virtual void UnitEmbarked(const UnitRecord* unit) {}
    virtual void UnitDisembarked(const UnitRecord* unit, int x, int y) {}
    virtual void MoveUndone(int player, int unitIx) {}
    virtual void UnitMountChanged(const UnitRecord* unit, int slot, int equipment) {}
    // A purchase was asked for; the price is tested after (every machine refuses alike).
    virtual void UnitBought(const PurchaseRequest& request) {}
    virtual void WaitingUnitSold(int player, int unitIx, int refund) {}
    // This machine's player or computer moved the unit to the hex.
    virtual void UnitMoveMade(int player, int unitIx, int column, int row) {}
    // The engineer blew the bridge on the hex.
    virtual void BridgeDemolished(const UnitRecord* engineer, int column, int row) {}
};

// What the display shows of what the rules did.
class DisplayEvents {
  public:
    virtual ~DisplayEvents() = default;

    // What the player sees of an attack. Only CombatPredicted and CounterBatteryLooked are
    // raised while an attack is predicted.
    // The unit turns to face the other before it fires or overruns it.
    virtual void UnitTurnsToFace(UnitRecord* unit, const UnitRecord* other) {}
    // The combat's read-out names the fight (a text line of the interface) and both sides.
    virtual void CombatAnnounced(const UnitRecord* attacker, const UnitRecord* defender, int text)
    {
    }
    // The combatants are announced and the fire is about to start.
    virtual void CombatBegins() {}
    // An ambush was sprung on the attacker; text names it.
    virtual void AmbushSprung(int text) {}
    // The unit of a combat slot opens fire at the other; medium is the firer's layer.
    virtual void UnitOpensFire(UnitRecord* firer, const UnitRecord* target, int medium) {}
    // A combat slot took its losses and suppression.
    virtual void CombatLossesTaken(int slot) {}
    // The attacker has no dice left: the fire passes before the combat ended it.
    virtual void AttackerSpent() {}
    // The defender was overrun without a shot; it had that strength.
    virtual void DefenderOverrun(int strength) {}
    // Both sides have fired.
    virtual void FireExchanged() {}
    // The defender could not retreat and was destroyed (after UnitDestroyedInRetreat).
    virtual void DefenderRetreatFailed() {}
    // The predicted losses of an attack on the defender, for the player.
    virtual void CombatPredicted(const UnitRecord* defender, int attackerLosses, int defenderLosses)
    {
    }
    // A real attack is over and its units written back.
    virtual void AttackEnded() {}
    // A pass of fire before or after the exchange (air cover, air defence, artillery,
    // support) fired; text is the interface line that names it, and the defender's
    // read-out is drawn afresh too when bothReadouts.
    virtual void FirePassFired(int text, bool bothReadouts) {}
    // A pass of fire is over and its losses shown.
    virtual void FirePassOver() {}
    // Counter-battery fire was looked for, in a prediction too; fired when it fired in a
    // real attack.
    virtual void CounterBatteryLooked(bool fired) {}
    // A unit that had to give way had nowhere to go and was destroyed.
    virtual void UnitDestroyedInRetreat() {}
    // The hidden air defence that fired at an aircraft entering a hex is done.
    virtual void HiddenAirDefenceOver() {}
    // A unit about to fire in reaction and the unit that moved turn to face each other.
    virtual void UnitsFaceEachOther(UnitRecord* moved, UnitRecord* reacting) {}
    // The hex changed owner.
    virtual void HexCaptured(int x, int y) {}
    // A trigger hex went off; text is the interface line of what it gave, for the side
    // that is told.
    virtual void TriggerSprung() {}
    virtual void TriggerAnnounced(int text) {}

    // The unit became a leader where the player is told of it.
    virtual void UnitPromotedToLeader(const UnitRecord* unit) {}

    // The campaign's review of the forces opens before the first turn.
    virtual void StartReviewBegins() {}
    // Another machine ended its turn and this machine's player is on turn.
    virtual void TurnCameToThisMachine() {}
    // The unit became the active one; scrollTo when the view goes to it.
    virtual void UnitSelected(const UnitRecord* unit, bool scrollTo) {}
    // An aircraft left the map for the waiting list.
    virtual void UnitWithdrawn(const UnitRecord* unit) {}

    // A unit is destroyed before the player's eyes; then it leaves the map (its map
    // object is still its own while UnitRemoved is heard).
    virtual void UnitExplodes(const UnitRecord* unit) {}
    virtual void UnitRemoved(const UnitRecord* unit) {}
    // The undo of the unit's move was taken (gMoveUndo: the display adds where the unit's
    // picture stands) or given back (the picture goes back there).
    virtual void UndoStateSaved(const UnitRecord* unit) {}
    virtual void UndoStateRestored(const UnitRecord* unit) {}
    // A unit's move or attack starts ending (the screens hear the rest of its end).
    virtual void UnitActionEnds(bool afterMove) {}
    // A unit landed from its transport on the hex it stands on.
    virtual void UnitLanded(const UnitRecord* unit) {}
    // The unit sets off along the path of its path slot (gUnitPathHexes) from the hex it
    // leaves; the rules put it on the end hex right after. The display shows it in a
    // slot of its own choosing.
    virtual void UnitMoveStarts(UnitRecord* unit, int slot) {}
    // The unit's last move was taken back; gMoveUndo still tells whether it had taken a
    // hex, which is given back too.
    virtual void MoveTakenBack(const UnitRecord* unit) {}

    // Moves, air missions and map objects.
    // A unit set up from a file or a scenario: its picture faces as the unit does.
    virtual void UnitPictureSetUp(const UnitRecord* unit) {}
    // The unit changed its mount: its picture is drawn with that unit shape now.
    virtual void UnitIconChanged(const UnitRecord* unit, int shape) {}
    // The unit left the table (after UnitRemoved): its picture is gone.
    virtual void UnitPictureReleased(const UnitRecord* unit) {}
    // A move's picture (MoveUnitComplete, MoveUnitNoShow, AnimateRetreat) is taken up,
    // runs the path the move filled, and is set down; a move shown while another is
    // under way (a retreat after an ambush) nests inside it.
    virtual void UnitPictureTakenUp(const UnitRecord* unit) {}
    // MoveUnitComplete: the picture runs its path to the end, which a click hurries; the
    // rules give the unit the facing of the move's end after.
    virtual void UnitMoveShown(const UnitRecord* unit) {}
    // MoveUnitNoShow: the picture goes straight to the end of its path.
    virtual void UnitMoveNotShown(const UnitRecord* unit) {}
    // AnimateRetreat: the unit gives way to the hex; moved when its path was filled.
    virtual void UnitRetreatShown(const UnitRecord* unit, int column, int row, bool moved) {}
    // The picture is set down; turned: it faces as the unit does.
    virtual void UnitPictureSetDown(const UnitRecord* unit, bool turned) {}
    // A move or a retreat is over and the selected unit's move map filled again.
    virtual void MoveOver() {}
    // The player aims the mission just bought.
    virtual void AirMissionTargetAsked() {}
    virtual void AirMissionFlightBegins() {}
    // The mission was flown or called off; the player goes back to planning the missions
    // still planned (toPlanning) or to the map. hadAircraft: false when it was called off
    // before its aircraft was made.
    virtual void AirMissionOver(bool toPlanning, bool hadAircraft) {}
    // The recon aircraft spotted and left.
    virtual void ReconFlown() {}
    // The mission aircraft flies in; the view does not follow it.
    virtual void MissionAircraftFliesIn(const UnitRecord* aircraft) {}
    // An enemy helicopter runs from a patrol: it is shown while it moves, then flies its
    // path off (flies), or stays.
    virtual void HelicopterRunsAway(const UnitRecord* helicopter) {}
    virtual void HelicopterFlies(const UnitRecord* helicopter) {}
    // Air defence made the air transport turn back.
    virtual void AirTransportTurnsBack() {}
    // The unit's picture stands on the unit's hex.
    virtual void UnitPictureOnHex(const UnitRecord* unit) {}

    // Deployment and the drawing of hexes.
    // The unit is being put on hex (x, y): its picture goes there, turned as the unit
    // faces.
    virtual void UnitPutOnHex(const UnitRecord* unit, int x, int y) {}
    // The unit was taken off the map into the place table.
    virtual void UnitTakenOffMap(const UnitRecord* unit) {}
    // The unit of a hex's layer is hidden from the view (MarkHexUnit), or shown again.
    virtual void HexUnitHidden(const UnitRecord* unit) {}
    virtual void HexUnitShown(const UnitRecord* unit) {}
};

// What the game's screens and the editors' lists hear.
class ScreenEvents {
  public:
    virtual ~ScreenEvents() = default;

    // A reaction attack was made.
    virtual void ReactionFired() {}
    // A unit's move or attack ends (after the display heard UnitActionEnds): once its
    // points are settled, after an ambush it ran into was fought, and when it is over.
    virtual void UnitActionSettled() {}
    virtual void AmbushFought() {}
    virtual void UnitActionEnded() {}

    // The turns. A player's turn started: its clock runs from the time limit.
    virtual void PlayerTurnStarted() {}
    // The player now on turn is told so; autoContinue as OpenWinnerScreen takes it.
    virtual void PlayerOnTurn(int autoContinue) {}
    // The last turn is over and the scenario ended.
    virtual void ScenarioEnded() {}
    // The scenario ended before its last turn in the favour of the side (EndScenarioForSide):
    // its score screen opens.
    virtual void ScenarioEndedForSide(int side) {}

    // Row 0..5 of the deployment list is the selected one (gPlaceSelected is its unit);
    // any other row: none is.
    virtual void PlaceRowHighlighted(int row) {}
    // An entry left the place table while a deployment panel shows it, and the selection
    // moved to a neighbour.
    virtual void PlaceListShrunk() {}

    // A unit was made for a row of the editor's army list (listRow, -1 for none).
    virtual void UnitCreated(const UnitRecord* unit, int listRow) {}
};

// What the rules ask of the display. One answer is installed at a time; with none the
// defaults here answer, as a machine that shows nothing would.
class RulesQuestions {
  public:
    virtual ~RulesQuestions() = default;

    // UnitPictureWanted from an answer that keeps no pictures.
    static constexpr int16_t NO_UNIT_PICTURE = -2;
    // The unit needs a picture on the map, drawn with that unit shape: the number of the
    // map object made for it, -1 when the display's table is full, NO_UNIT_PICTURE when
    // no pictures are kept.
    virtual int16_t UnitPictureWanted(const UnitRecord* unit, int shape) { return NO_UNIT_PICTURE; }
    // The screen shown lets no air mission start.
    virtual bool AirMissionsBarred() { return false; }
    // The hex near the view's top-left (or bottom-right) corner, by which a mission
    // aircraft enters or leaves; false when no view is shown.
    virtual bool HexNearViewCorner(bool bottomRight, int& column, int& row) { return false; }
};

// Room in each audience's table for its layer's listeners (three at most today) and a
// test's own.
constexpr int MAX_LISTENERS_PER_AUDIENCE = 6;

// The listeners installed for one audience, in the order they were installed.
template <class Events> struct ListenerTable {
    Events* listeners[MAX_LISTENERS_PER_AUDIENCE] = {};

    // Installing one twice keeps the first; a full table stops the program (a listener
    // left out would miss every event without a word).
    void Add(Events* listener);
    // The others keep their order.
    void Remove(Events* listener);

    template <class... Params, class... Args>
    void Raise(void (Events::*event)(Params...), Args... args) const
    {
        for (Events* listener : listeners)
            if (listener) (listener->*event)(args...);
    }
};

extern ListenerTable<SenderEvents> gSenderListeners;
extern ListenerTable<DisplayEvents> gDisplayListeners;
extern ListenerTable<ScreenEvents> gScreenListeners;

// Raise one event at every listener of its audience.
template <class... Params, class... Args>
void NotifySenders(void (SenderEvents::*event)(Params...), Args... args)
{
    gSenderListeners.Raise(event, args...);
}
template <class... Params, class... Args>
void NotifyDisplay(void (DisplayEvents::*event)(Params...), Args... args)
{
    gDisplayListeners.Raise(event, args...);
}
template <class... Params, class... Args>
void NotifyScreens(void (ScreenEvents::*event)(Params...), Args... args)
{
    gScreenListeners.Raise(event, args...);
}

// Installed at start-up; a listener outlives its installation. A listener that hears
// several audiences (a test's recorder) joins the table of each.
template <class Listener> void AddRulesListener(Listener* listener)
{
    static_assert(std::is_base_of_v<SenderEvents, Listener> ||
                      std::is_base_of_v<DisplayEvents, Listener> ||
                      std::is_base_of_v<ScreenEvents, Listener>,
                  "a listener of the rules hears at least one audience's events");
    if constexpr (std::is_base_of_v<SenderEvents, Listener>) gSenderListeners.Add(listener);
    if constexpr (std::is_base_of_v<DisplayEvents, Listener>) gDisplayListeners.Add(listener);
    if constexpr (std::is_base_of_v<ScreenEvents, Listener>) gScreenListeners.Add(listener);
}
template <class Listener> void RemoveRulesListener(Listener* listener)
{
    if constexpr (std::is_base_of_v<SenderEvents, Listener>) gSenderListeners.Remove(listener);
    if constexpr (std::is_base_of_v<DisplayEvents, Listener>) gDisplayListeners.Remove(listener);
    if constexpr (std::is_base_of_v<ScreenEvents, Listener>) gScreenListeners.Remove(listener);
}

// The one answer to the rules' questions; nullptr puts the defaults back.
void InstallRulesQuestions(RulesQuestions* answer);
// The installed answer, or the defaults.
RulesQuestions& AskDisplay();

// While it lives no listener hears the rules and no answer is installed; the ones
// installed before come back after.
class RulesListenersOff {
  public:
    RulesListenersOff();
    ~RulesListenersOff();
    RulesListenersOff(const RulesListenersOff&) = delete;
    RulesListenersOff& operator=(const RulesListenersOff&) = delete;

  private:
    ListenerTable<SenderEvents> senders_;
    ListenerTable<DisplayEvents> display_;
    ListenerTable<ScreenEvents> screens_;
    RulesQuestions* answer_;
};

// The kind of the attack about to be made: the first attack resolved while the scope
// lives takes it, and any after it are ATTACK_BY_RULES, as is every attack outside one.
class AttackKindScope {
  public:
    explicit AttackKindScope(AttackKind kind);
    ~AttackKindScope();
    AttackKindScope(const AttackKindScope&) = delete;
    AttackKindScope& operator=(const AttackKindScope&) = delete;

  private:
    AttackKind saved_;
};
// The kind for the attack being resolved; the scope's kind is then spent.
AttackKind TakeAttackKind();

// The display's listener of the moves, the air missions and the units' pictures: it makes
// and releases each unit's map object as the rules make and remove the unit, and shows
// the unit's picture running the path of a move, a retreat or a mission's flight.
#pragma once

class DisplayEvents;
class RulesQuestions;

DisplayEvents& MoveDisplayListener();
// The same display's answers to the rules' questions: the units' pictures it makes, the
// view's corners and the screens that bar air missions.
RulesQuestions& DisplayAnswers();

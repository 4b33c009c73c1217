// The editors' listener of the rules' events: the Create Army list learns which unit each
// of its rows made.
#pragma once

class ScreenEvents;

ScreenEvents& EditorsRulesListener();

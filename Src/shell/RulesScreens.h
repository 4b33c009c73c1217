// The screens' listener of the rules' events: the main bar's buttons and status line
// follow a unit's actions and the turns, and the between-turns and score screens open.
#pragma once

class ScreenEvents;

ScreenEvents& ShellRulesListener();

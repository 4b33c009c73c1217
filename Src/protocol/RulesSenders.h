// The protocol's listener of the rules' events: each action of this machine that the
// other machines must replay goes out as its game message.
#pragma once

class SenderEvents;

SenderEvents& NetworkRulesListener();

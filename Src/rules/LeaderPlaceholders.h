// What the leaders call in modules that are not built yet, declared by the names and
// forms those modules will give them. The bodies in LeaderPlaceholders.cpp are weak,
// so each module's own definition replaces its stand-in as soon as it is linked; when
// a module's header exists, it replaces the matching block here.
#pragma once
#include <cstdint>

// --- Editors and campaign ----------------------------------------------------------
extern uint8_t gInEditor;     // the scenario editor runs
extern uint8_t gCampaignGame; // a campaign is being played

// --- Sound -------------------------------------------------------------------------
int PlaySoundEffect(int effect, int loop);

// The one place that knows every layer: it hands each lower layer what the upper ones
// give it.
//
// Each layer that is reached from above has one hook record, and each upper layer
// fills its part of it in one installer:
//
//   record         header                  filled by
//   KernelHooks    platform/KernelHooks.h  nobody (its entry is a test seam)
//   DialogHost     platform/Dialog.h       engine    InstallDialogHost, at the
//                                                    program's start (InitApp), once
//                                                    the texts and font it draws are in
//   RulesHooks     rules/RulesHooks.h      shell     InstallShellRulesHooks
//   GameFileHooks  gamefile/Hooks.h        shell     InstallShellGameFileHooks
//   AiHooks        ai/AiHooks.h            shell     InstallShellAiHooks
//   EngineHooks    engine/EngineHooks.h    shell     InstallShellEngineHooks
//                                          network   InstallNetworkEngineHooks
//   ProtocolHooks  protocol/ProtocolHooks.h
//                                          network   InstallNetworkProtocolHooks
//   ShellHooks     shell/ShellHooks.h      network   InstallNetworkShellHooks
//                                          editors   InstallEditorsShellHooks
//
// Every record keeps one way. Each entry is a plain function pointer, never null: its
// default, in the record's own member initializer, does nothing and returns the
// neutral value (0, false, DD_OK, null), or, where doing nothing would be wrong, the
// fallback the program needs, which the entry's comment names (the engine's requestQuit
// ends the program in order, its exitError writes to standard error and aborts, the
// shell's mapEditorWndProc routes as on any screen, the dialog host's printable takes
// 0x20..0x7E). Callers call an entry directly (gEngineHooks.drawMainScreen()), with
// no test for null and no wrapper; an installer overwrites entries; a test that puts
// a record back assigns Record{}, or Record{}.entry for one entry.
//
// The layers' own Install*Layer calls put in their rows of the engine's mode and key
// tables and their listeners of the rules' events. Those rows are tables, not hook
// records: an empty slot in one is a mode without that handling.
//
// Each upper layer gathers its layer and its hook entries in one Install*Part, so that
// a program of a layer and those below it (a test program of the shell, say) starts as
// the game does, from the ground up, without the layers above it.
#include "main/Layers.h"

#include "editors/EditorScreens.h"
#include "engine/EngineLayer.h"
#include "network/NetworkScreens.h"
#include "shell/ShellScreens.h"

void InstallLayers()
{
    InstallEngineLayer();
    InstallShellPart();
    InstallNetworkPart();
    InstallEditorsPart();
}

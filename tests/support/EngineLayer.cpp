// A program of the engine and the layers below it installs the engine's own part of the
// layers as the game does at start-up: its listeners of the rules' events (the units'
// map objects, the moves shown) and its answers to the rules' questions.
#include "engine/EngineLayer.h"

namespace {

const bool gEngineLayerInstalled = (InstallEngineLayer(), true);

} // namespace

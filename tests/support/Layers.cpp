// Every test program installs the layers as the game does at start-up, before any test
// runs: the screens' rows of the mode and key tables and the listeners of the rules'
// events are then in place whatever a test starts from.
#include "main/Layers.h"

namespace {

const bool gLayersInstalled = (InstallLayers(), true);

} // namespace

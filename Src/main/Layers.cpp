// The one place that knows every layer: it hands each lower layer what the upper ones
// give it.
#include "main/Layers.h"

void InstallLayers()
{
}

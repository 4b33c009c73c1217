// What the leaders call in modules that are not built yet, declared by the names and
// forms those modules will give them. Their stand-ins live with the other rules'
// stand-ins (Place, Combat and Gui placeholders); when a module's header exists, it
// replaces the matching block here.
#pragma once
#include <cstdint>


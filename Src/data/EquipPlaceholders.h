// Services of the file dialogs and of start-up that the equipment code calls. Their
// modules are not built yet; EquipPlaceholders.cpp stands in for them until they
// are, and this header then gives way to theirs.
#pragma once
#include <cstdint>

#include "editors/Filedlg.h"
// Reloads every unit shape that the catalogue names and resolves the shape numbers.
uint8_t LoadUnitShapes();

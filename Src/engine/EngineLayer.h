// The engine's one entry for the installer: the display's listeners to the rules.
#pragma once

void InstallEngineLayer();

// The network's side of the screens' session table (shell/Session.h).
#pragma once

void InstallNetworkSessionEntries();

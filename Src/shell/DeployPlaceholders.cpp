// Stand-ins for what the deployment panel and the turn screens call in modules not
// built yet. Each is weak, so the real definition takes its place once linked.
#include "shell/DeployPlaceholders.h"

#include <cstddef>

#include "engine/Gui.h"
#include "shell/UnitPanel.h"

#define PLACEHOLDER __attribute__((weak))

// The purchase screen opens in mode 6 once it exists.
PLACEHOLDER void OpenPurchaseScreen() {}

// No dossiers are kept yet, so no captures are counted.
PLACEHOLDER int32_t GetDossierCaptures(int)
{
    return 0;
}

// The shared hover texts of the unit panels: empty until their module is linked.
PLACEHOLDER bool FormatGradeText(const UnitRecord*, char* out, size_t size)
{
    if (out && size) out[0] = 0;
    return false;
}
PLACEHOLDER bool FormatLeaderPowers(const UnitRecord*, char* out, size_t size)
{
    if (out && size) out[0] = 0;
    return false;
}
PLACEHOLDER bool FormatAttachmentName(const UnitRecord*, int, char* out, size_t size)
{
    if (out && size) out[0] = 0;
    return false;
}

// Stand-ins for what the purchase rules and the purchase screen call in modules that
// are not built yet. Each is weak, so the real module's definition takes its place as
// soon as it is linked.
#include "shell/PurchasePlaceholders.h"

#include "shell/Purchase.h"

#define PLACEHOLDER __attribute__((weak))

// No network session exists yet, so there is nobody to tell.
PLACEHOLDER void MessagePurchase(PurchaseRequest) {}
PLACEHOLDER void MessageSellUnit(int, int, int) {}

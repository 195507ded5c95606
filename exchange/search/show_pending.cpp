#include "exchange/search/show_pending.h"

// Nothing can be queued for showing until the search is in.
void ShowPendingObjects() {}

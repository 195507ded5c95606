/*
 * Supplies an empty RunPendingExternalSearch, so a call to it does nothing.
 */
#include "exchange/import_stub.h"

void RunPendingExternalSearch() {}

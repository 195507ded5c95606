// Least form of the waiting partner search for the shell until it is
// built; the import driver itself is exchange/import/import_driver.h.
#pragma once
#include "exchange/import/import_driver.h"

void RunPendingExternalSearch();

#include "support/alert_script.h"

// No test of this executable may show a real message box.
static ::testing::Environment* const gNoAlertBoxes =
    ::testing::AddGlobalTestEnvironment(new NoSystemAlertBoxes);

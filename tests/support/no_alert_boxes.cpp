#include "support/alert_script.h"

// Compiled into every test executable: no test may show a real message box.
static ::testing::Environment* const gNoAlertBoxes = ::testing::AddGlobalTestEnvironment(new NoSystemAlertBoxes);

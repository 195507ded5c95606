// The test partner program oske_partner.exe, started from the tests' own
// folder so that it loads the library beside them.
#pragma once

#include "support/piped_program.h"

class PartnerProcess : public PipedProgram {
 public:
  PartnerProcess();
};

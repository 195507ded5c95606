// The messaging tests' partner program, started from a folder of the test's
// choosing (the library beside it is the one both sides load).
#pragma once

#include "support/piped_program.h"

class PartnerProgram : public PipedProgram {
 public:
  // Fetches for the signature until a message comes ("none" after the time).
  std::string WaitForMessage(const std::string& signature, DWORD timeoutMs = 10000);
};

/*
 * Starts the partner by its full path, quoted because folders may contain spaces.
 */
#include "partner_process.h"

PartnerProcess::PartnerProcess() {
  std::string program = TestFolder() + "oske_partner.exe";
  Start(program, "\"" + program + "\"", TestFolder().c_str());
}

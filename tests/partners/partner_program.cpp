/*
 * Polls the partner for a message in 20 ms steps, pumping messages between tries.
 */
#include "partner_program.h"

std::string PartnerProgram::WaitForMessage(const std::string& signature, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    std::string got = Call("fetchkv " + signature);
    if (got != "none" || GetTickCount() - start > timeoutMs) return got;
    PumpMessagesFor(20);
  }
}

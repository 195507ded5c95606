/*
 * Supplies the program's own signature and message class, so callers give only code and
 * parameters.
 */
#include "partners/commands/partner_reply.h"

#include "partners/library_binding.h"

i32 ReplyToPartner(const char* code, const IACParam* params) {
  return SendIACMessage(code, params, ReplySignature, 1, kVeldranSignature, kVeldranMessageClass);
}

/*
 * Answers a version query without reading the message, so ReplySignature must already hold the
 * asker's signature.
 */
#include "partners/partner_queries.h"

#include "partners/library_binding.h"
#include "partners/message_text.h"

const char kVeldranVersionNumber[] = "3.3.2";

i32 HandleVER(const char*) {
  IACParam params[] = {{"VNUM", kIACTextKind, kVeldranVersionNumber}, {"", 0, nullptr}};
  return SendIACMessage("VER!", params, ReplySignature, 1, kVeldranSignature, kVeldranMessageClass);
}

/*
 * Converts the user header field by field between memory and its packed 55 bytes: name at 0,
 * password at 32, access at 48, code at 50.
 */
#include "store/records/user_header.h"

#include <cstring>

#include "store/records/big_endian.h"

void UserHeaderFromDisk(const uint8_t* in, UserHeader* h) {
  memcpy(h->name, in, 32);
  h->name[31] = 0;
  memcpy(h->password, in + 32, 16);
  h->password[15] = 0;
  h->access = GetBE16(in + 48);
  memcpy(h->code, in + 50, 5);
  h->code[4] = 0;
}

void UserHeaderToDisk(const UserHeader& h, uint8_t* out) {
  memcpy(out, h.name, 32);
  memcpy(out + 32, h.password, 16);
  PutBE16(out + 48, h.access);
  memcpy(out + 50, h.code, 5);
}

// The 55-byte header of a user folder's USER.VDN.
#pragma once
#include <cstdint>

struct UserHeader {
  char name[32];      // at most 31 characters
  char password[16];  // at most 15 characters
  int16_t access;     // 1 browse, 2 edit, 3 administrator
  char code[5];       // at most 4 characters
};

constexpr int kUserHeaderSize = 55;

// The stored 55 bytes to memory. Each text field ends in a zero in memory
// even when the file's field does not, so a damaged file cannot make a
// name run into the next field.
void UserHeaderFromDisk(const uint8_t* in, UserHeader* h);

// Memory to the stored 55 bytes.
void UserHeaderToDisk(const UserHeader& h, uint8_t* out);

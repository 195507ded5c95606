// Passwords of USER.VDN as salted, iterated hashes. The 55-byte header that
// older readers know keeps a fixed marker in its password field; the hash
// itself lives in a block after byte 55, which those readers ignore.
#pragma once
#include <cstdint>

#include "toolbox/memory/status.h"

constexpr int kPasswordBlockSize = 56;  // "PWH1", iterations, salt, hash
constexpr int kPasswordSaltSize = 16;
constexpr int kPasswordHashSize = 32;
constexpr uint32_t kPasswordIterations = 20000;
extern const char kHashedPasswordMarker[];  // what the password field holds for a hashed password

struct PasswordHash {
  i32 present;  // 1 when the fields below hold a hash
  uint32_t iterations;
  uint8_t salt[kPasswordSaltSize];
  uint8_t hash[kPasswordHashSize];
};

// The block after byte 55 to memory; 0, or -1 when it is not a hash block.
i32 PasswordHashFromDisk(const uint8_t* in, i32 size, PasswordHash* h);
void PasswordHashToDisk(const PasswordHash& h, uint8_t* out);

// Hashes the password (at most 15 characters, folded to upper case so that
// hashed and clear-text records accept the same entries) with a new random
// salt; 0, or -1 when the system's cryptography fails.
i32 HashPassword(const char* password, PasswordHash* out);

// 1 when the typed text matches the hash, compared in constant time.
i32 VerifyPasswordHash(const char* typed, const PasswordHash& h);

// 1 when the typed text matches a clear-text password regardless of letter
// case, compared over the whole field in constant time.
i32 VerifyClearPassword(const char* typed, const char* stored);

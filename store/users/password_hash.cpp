/*
 * Turns passwords into salted PBKDF2 hashes through Windows' bcrypt library, checks typed entries
 * against them, and converts a hash to and from its block on disk. Hashing and both kinds of check
 * pass the text through FoldPassword first, so an entry is cut and upper-cased the same way
 * whichever form the record has. A PasswordHash counts only when present is 1, which is set last,
 * after the other fields are filled.
 */
#include "store/users/password_hash.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstdio>
#include <cstring>

#include "store/records/big_endian.h"
#include "toolbox/text/collation.h"

const char kHashedPasswordMarker[] = "*PBKDF2*";

namespace {

const uint8_t kBlockMagic[4] = {'P', 'W', 'H', '1'};
// A block may ask for more rounds than this program writes (a later
// version may raise them), but not so many that one wrong password
// against a crafted file holds the program for seconds.
constexpr uint32_t kMaxIterations = 4 * kPasswordIterations;

// The entry as it is hashed and compared: cut to the field, upper case.
void FoldPassword(const char* text, char out[16]) {
  // Clearing all 16 bytes first matters to VerifyClearPassword, which compares the whole field and
  // not just the text. At most 15 characters are kept, and null is treated as empty text.
  memset(out, 0, 16);
  snprintf(out, 16, "%s", text ? text : "");
  UppercaseText(out);
}

// The length passed on is that of the folded text, so the padding is not hashed. Changing the
// folding or the hash algorithm would make every stored hash stop matching.
i32 DerivePassword(const char* password, const uint8_t* salt, uint32_t iterations, uint8_t* hash) {
  char folded[16];
  FoldPassword(password, folded);
  BCRYPT_ALG_HANDLE alg = nullptr;
  if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&alg, BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG)))
    return -1;
  NTSTATUS s = BCryptDeriveKeyPBKDF2(alg, (PUCHAR)folded, (ULONG)strlen(folded), (PUCHAR)salt, kPasswordSaltSize,
                                     iterations, hash, kPasswordHashSize, 0);
  BCryptCloseAlgorithmProvider(alg, 0);
  SecureZeroMemory(folded, sizeof folded);
  return BCRYPT_SUCCESS(s) ? 0 : -1;
}

// Gathers the differences of all bytes instead of stopping at the first, so the time taken doesn't
// show how much of an entry was right.
i32 SameBytes(const uint8_t* a, const uint8_t* b, i32 count) {
  uint8_t diff = 0;
  for (i32 i = 0; i < count; ++i) diff |= (uint8_t)(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

// The block is 4 bytes of magic, 4 of iterations (big-endian), 16 of salt from offset 8 and 32 of
// hash from offset 24, 56 in all. When it is refused, present stays 0.
i32 PasswordHashFromDisk(const uint8_t* in, i32 size, PasswordHash* h) {
  memset(h, 0, sizeof *h);
  if (size < kPasswordBlockSize || memcmp(in, kBlockMagic, 4) != 0) return -1;
  h->iterations = (uint32_t)GetBE32(in + 4);
  // Zero rounds are refused, and so is anything above 4 * 20000 = 80000.
  if (h->iterations == 0 || h->iterations > kMaxIterations) return -1;
  memcpy(h->salt, in + 8, kPasswordSaltSize);
  memcpy(h->hash, in + 8 + kPasswordSaltSize, kPasswordHashSize);
  h->present = 1;
  return 0;
}

void PasswordHashToDisk(const PasswordHash& h, uint8_t* out) {
  memcpy(out, kBlockMagic, 4);
  PutBE32(out + 4, (int32_t)h.iterations);
  memcpy(out + 8, h.salt, kPasswordSaltSize);
  memcpy(out + 8 + kPasswordSaltSize, h.hash, kPasswordHashSize);
}

i32 HashPassword(const char* password, PasswordHash* out) {
  memset(out, 0, sizeof *out);
  if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, out->salt, kPasswordSaltSize, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
    return -1;
  out->iterations = kPasswordIterations;
  if (DerivePassword(password, out->salt, out->iterations, out->hash) != 0) return -1;
  out->present = 1;
  return 0;
}

i32 VerifyPasswordHash(const char* typed, const PasswordHash& h) {
  if (!h.present) return 0;
  uint8_t hash[kPasswordHashSize];
  // Uses the salt and the round count kept with the hash, so records stay valid when
  // kPasswordIterations changes. A failure of the system's cryptography counts as no match.
  if (DerivePassword(typed, h.salt, h.iterations, hash) != 0) return 0;
  return SameBytes(hash, h.hash, kPasswordHashSize);
}

i32 VerifyClearPassword(const char* typed, const char* stored) {
  char a[16], b[16];
  FoldPassword(typed, a);
  FoldPassword(stored, b);
  i32 same = SameBytes((const uint8_t*)a, (const uint8_t*)b, 16);
  SecureZeroMemory(a, sizeof a);
  SecureZeroMemory(b, sizeof b);
  return same;
}

#include "toolbox/drawing/picture_file_io.h"

#include "toolbox/files/file_access.h"
#include "toolbox/files/whole_file.h"

namespace {

constexpr i32 kTransferPart = 0x7FFF;
// File-creating calls pass type and creator codes that the file layer ignores.
constexpr u32 kPictureCreator = 0x3F3F3F3F;  // '????'
constexpr u32 kPictureType = 0x3F3F3F3F;

// Reads count bytes in parts; *got is what arrived before the end or a failure.
i32 ReadParts(FileRef ref, uint8_t* into, i32 count, i32* got) {
  *got = 0;
  while (*got < count) {
    i32 n = count - *got > kTransferPart ? kTransferPart : count - *got;
    i32 status = FSRead(ref, &n, into + *got);
    *got += n;
    if (status == eofErr) return noErr;  // the caller sees the short count
    if (status != noErr) return kFailed;
  }
  return noErr;
}

}  // namespace

i32 ReadPictureFileStart(const char* path, uint8_t* buffer, i32 count, i32* got) {
  *got = 0;
  FileRef ref = 0;
  if (hopendf(kNoVolume, kNoDirRef, path, kOpenReadOnly, &ref) != noErr) return kPictureFileMissing;
  i32 status = ReadParts(ref, buffer, count, got);
  FSClose(ref);
  return status;
}

i32 ReadPictureFile(const char* path, Handle* bytes) {
  *bytes = nullptr;
  FileRef ref = 0;
  if (hopendf(kNoVolume, kNoDirRef, path, kOpenReadOnly, &ref) != noErr) return kPictureFileMissing;
  i32 length = 0;
  if (GetEOF(ref, &length) != noErr || length < 0) {
    FSClose(ref);
    return kFailed;
  }
  Handle h = MyTempNewHandle(length);
  if (!h) {
    FSClose(ref);
    return memFullErr;
  }
  i32 got = 0;
  i32 status = ReadParts(ref, reinterpret_cast<uint8_t*>(*h), length, &got);
  FSClose(ref);
  // A file that shrank under us is read as far as it goes.
  if (status == noErr && got < length) MySetHandleSize(h, got);
  if (status != noErr) {
    DisposeHandle(h);
    return status;
  }
  *bytes = h;
  return noErr;
}

i32 ReplacePictureFile(const char* path, const uint8_t* data, i32 size) {
  FileContents contents;
  contents.volume = kNoVolume;
  contents.name = path;
  contents.creator = kPictureCreator;
  contents.type = kPictureType;
  contents.buffer = data;
  contents.count = size;
  i32 status = WriteFileContents(contents);
  return status == noErr ? noErr : kFailed;
}

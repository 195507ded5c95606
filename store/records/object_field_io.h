// Positioned field reads and writes shared by the object, vertex and
// summary accessors. Each positions the file, moves the bytes, and reports
// its own failure once with the accessor's name as caller and the failed
// step ("SetFPosBuf()", "FSReadBuf()" or "FSWriteBuf()") as callee.
#pragma once
#include "toolbox/files/buffered_file.h"

// n bytes at pos into dst.
i32 ReadFieldBytes(BufferedFile* f, i32 pos, i32 n, void* dst, const char* caller);

// n bytes of src at pos.
i32 WriteFieldBytes(BufferedFile* f, i32 pos, i32 n, const void* src, const char* caller);

i32 ReadFieldLong(BufferedFile* f, i32 pos, i32* v, const char* caller);  // big-endian i32
i32 WriteFieldLong(BufferedFile* f, i32 pos, i32 v, const char* caller);
i32 ReadFieldShort(BufferedFile* f, i32 pos, i16* v, const char* caller);  // big-endian i16
i32 WriteFieldShort(BufferedFile* f, i32 pos, i16 v, const char* caller);
i32 ReadFieldByte(BufferedFile* f, i32 pos, u8* v, const char* caller);
i32 WriteFieldByte(BufferedFile* f, i32 pos, u8 v, const char* caller);

// The stop alert for a record whose stored sizes cannot be right (a
// negative length, a count larger than the record's room); returns -1.
i32 ReportDamagedObjectRecord();

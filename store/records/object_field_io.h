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

// The object record's own bounds: every field of a record lies before its
// end, pos + 4 + the stored length. A field that would reach past it means
// the record is damaged; reading it would give the next record's bytes and
// writing it would overwrite them.
i32 ReadObjectRecordEnd(BufferedFile* f, i32 pos, i32* end, const char* caller);
// Damage (the alert and -1) unless the n bytes at fieldPos lie before end.
i32 CheckFieldBeforeEnd(i32 fieldPos, i32 n, i32 end);
// The same field moves as above, refused as damage when the field at
// pos + offset does not lie inside the record at pos.
i32 ReadObjectField(BufferedFile* f, i32 pos, i32 offset, i32 n, void* dst, const char* caller);
i32 WriteObjectField(BufferedFile* f, i32 pos, i32 offset, i32 n, const void* src, const char* caller);
i32 ReadObjectLong(BufferedFile* f, i32 pos, i32 offset, i32* v, const char* caller);
i32 WriteObjectLong(BufferedFile* f, i32 pos, i32 offset, i32 v, const char* caller);

// The stop alert for a record whose stored sizes cannot be right (a
// negative length, a count larger than the record's room); returns -1.
i32 ReportDamagedObjectRecord();

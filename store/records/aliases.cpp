/*
 * Finds aliases by walking a summary file in record order and opening an object record only where
 * the summary rect is ZeroWRect. For a given object, its type, alias count and ID are read first,
 * so most refusals cost no walk. Each match goes to the callback, whose non-zero result ends the
 * walk and is returned.
 */
#include "store/records/aliases.h"

#include "store/records/object_file.h"
#include "store/records/summary_file.h"

i32 FSGetAliasTarget(BufferedFile* objectFile, i32 position, ObjectID* target) {
  WRect r;
  i32 err = FSGetObjectWorldRect(objectFile, position, &r);
  if (err) return err;
  // The rect field's first two big-endian words are the ID's two words.
  target->word0 = (u32)r.xMin;
  target->word1 = (u32)r.yMin;
  return noErr;
}

i32 ForEachAliasInFiles(BufferedFile* objectFile, BufferedFile* summaryFile, i32 position, AliasProc proc, void* data,
                        i32 includeDeleted) {
  ObjectID target = {};
  if (position != -1) {
    u8 type;
    i32 err = FSGetObjectType(objectFile, position, &type);
    if (err) return err;
    if (type == kObjectAlias) return noErr;
    u8 aliases;
    err = FSGetObjectAliasCount(objectFile, position, &aliases);
    if (err) return err;
    if (aliases == 0) return noErr;
    err = FSGetObjectID(objectFile, position, &target);
    if (err) return err;
  }
  // Counted once, so records the callback appends are not visited.
  i32 records = summaryFile->fileLength / kSummaryRecordSize;
  for (i32 k = 0; k < records; ++k) {
    SummaryRecord s;
    i32 err = FSGetSummaryRecord(summaryFile, k * kSummaryRecordSize, &s);
    if (err) return err;
    if (IsSummaryRecordDeleted(s) && !includeDeleted) continue;
    // The rect is only a cheap filter; the type read below decides.
    if (!EqualWRects(s.rect, ZeroWRect)) continue;
    i32 at = SummaryRecordPosition(s);
    u8 type;
    err = FSGetObjectType(objectFile, at, &type);
    if (err) return err;
    if (type != kObjectAlias) continue;
    ObjectID aliasTarget;
    err = FSGetAliasTarget(objectFile, at, &aliasTarget);
    if (err) return err;
    if (position != -1 && !EqualObjectIDs(aliasTarget, target)) continue;
    // Passes the position as stored, not the one used for reading, so the callback can tell a
    // deleted alias.
    i32 result = proc(objectFile, s.position, s, aliasTarget, k, data);
    if (result) return result;
  }
  return noErr;
}

/*
 * Answers a partner's request for objects: the options choose the sources, a reply list collects
 * what they yield, and a YROD carries the list or the path of a file holding it. The reply list is
 * state shared through the helper calls, so it has to be created before its options are set and
 * before a builder appends to it, and it is released after the send. A step that fails before the
 * send ends the request without a YROD.
 */
#include "partners/commands/myod_command.h"

#include <cstring>

#include "partners/commands/partner_paths.h"
#include "partners/commands/reply_list.h"
#include "partners/commands/yrod_reply.h"
#include "partners/message_text.h"
#include "store/tables/object_lists.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/text_lines.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kMyodCaller = "HandleMYOD()";
const i32 kOptionSize = 255;
const i32 kPathSize = 255;
// The fields ParseObjectLine reads take at most 16 + 31 + 41 characters and two TABs, 90 in all,
// so they fit with room for trailing fields.
const i32 kLineSize = 256;

// The object lines of LST2: inline, or with FILE in the file it names.
i32 ReadObjectLines(const char* message, i32 inFile, Handle* lines) {
  *lines = nullptr;
  if (!inFile) {
    Ptr text = nullptr;
    if (myAEGetParamInNewPtr(message, "LST2", &text, 1) != 0) return kFailed;
    // The terminator is counted and copied too, because CountLines and GetLineInSequence get the
    // block as plain text without a length.
    i32 size = (i32)strlen(text) + 1;
    *lines = MyNewHandle(size);
    if (*lines) memcpy(**lines, text, size);
    DisposePtrBlock(text);
    if (!*lines) ReportTechError(kMyodCaller, "MyNewHandle()", memFullErr);
    return *lines ? 0 : memFullErr;
  }
  char path[kPathSize + 1] = "";
  if (GetIACParam(message, "LST2", path, kPathSize, 1) != 0) return kFailed;
  return ReadPartnerTextFileReported(kMyodCaller, path, kPartnerTextFileCap, lines);
}

// Each line that parses and names a found object; *count the found ones.
i32 AppendLineObjects(const char* lines, const char* options, ReplyListBuilder builder, i32* count) {
  *count = 0;
  i32 total = CountLines(lines);
  char line[kLineSize];
  for (i32 n = 0; n < total; n++) {
    GetLineInSequence(lines, n, line, sizeof line);
    ObjectLine parsed;
    // A line that does not parse, or whose object is not found, is skipped and the rest still
    // count; only a failing search or builder stops the loop.
    if (ParseObjectLine(line, &parsed) != 0) continue;
    ObjectRef ref;
    i32 found = 0;
    i32 status = FindObjectOfLine(parsed, options, &ref, &found);
    if (status != 0) return status;
    if (!found) continue;
    if ((status = builder(ref.mapID, ref.layerID, ref.position)) != 0) return status;
    (*count)++;
  }
  return 0;
}

i32 BuildAndSend(const char* message, const char* options, const char* lines) {
  // This first count sizes the list. With IDS alone it is the number of lines, and
  // AppendLineObjects later replaces it by the number found: 5 lines with 3 found objects make a
  // list created for 5 and a reply that says 3.
  i32 count = lines ? CountLines(lines) : 0;
  if (HasOptionKeyword(options, "COLLECTED")) count = CountCollectedObjects();
  if (HasOptionKeyword(options, "SELECTED")) count = CountSelectedObjects();
  if (CreateReplyList(count) != 0) {
    ReportTechError(kMyodCaller, "MyNewHandle()", memFullErr);
    return kFailed;
  }
  SetReplyListOptions(options);
  ReplyListBuilder builder = ChooseReplyListBuilder(options);
  i32 status = 0;
  if (lines) status = AppendLineObjects(lines, options, builder, &count);
  if (status == 0 && HasOptionKeyword(options, "COLLECTED")) status = AppendObjectsInList(SearchCollection, builder);
  if (status == 0 && HasOptionKeyword(options, "SELECTED")) status = AppendSelectedObjects(builder);
  if (status != 0) return status;
  // FILE works in both directions: with IDS it made LST2 a file name, and here it makes the reply
  // carry a path instead of the list itself.
  if (!HasOptionKeyword(options, "FILE")) return SendYROD(count, ReplyListContents(), "MYOD");
  char folder[kPathSize + 1] = "", path[kPartnerPathSize];
  // PATH is optional; without it WriteReplyListFile gets an empty folder name.
  GetIACParam(message, "PATH", folder, kPathSize, 0);
  if ((status = WriteReplyListFile(kMyodCaller, folder, path)) != 0) return status;
  return SendYROD(count, path, "MYOD");
}

}  // namespace

i32 HandleMYOD(const char* message) {
  char options[kOptionSize + 1] = "";
  if (GetIACParam(message, "OPTN", options, kOptionSize, 1) != 0) return kFailed;
  Handle lines = nullptr;
  if (HasOptionKeyword(options, "IDS")) {
    i32 status = ReadObjectLines(message, HasOptionKeyword(options, "FILE"), &lines);
    // Nothing needs freeing here: lines is still null after a failed read, and the reply list has
    // not been created.
    if (status != 0) return status;
  }
  i32 status = BuildAndSend(message, options, lines ? *lines : nullptr);
  // BuildAndSend works on the text inside this handle, so the handle may go only after it returns.
  if (lines) DisposeHandle(lines);
  DisposeReplyList();
  return status;
}

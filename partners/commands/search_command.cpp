/*
 * Runs a partner's search and sends its rows back, or keeps it waiting for the user to see.
 * HandleSRCH reads the message into local buffers, turns words into codes, then either searches at
 * once and answers through the reply list, or copies the request into the single pending record.
 * RunPendingExternalSearch turns that record into the search collection and opens the dialog. A
 * newer request overwrites one still waiting.
 */
#include "partners/commands/search_command.h"

#include <windows.h>

#include <cstring>

#include "exchange/search/external_search.h"
#include "exchange/search/name_key_order.h"
#include "partners/commands/reply_list.h"
#include "partners/commands/yrod_reply.h"
#include "partners/greetings.h"
#include "partners/message_text.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"

namespace {

PendingExternalSearchRec gPending = {};

}  // namespace

const PendingExternalSearchRec& PendingExternalSearch = gPending;

void ClearPendingExternalSearch() { gPending = {}; }

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kSearchCaller = "HandleSRCH()";
const i32 kWordSize = 19;

// 1-based position of the word in the list, 0 when absent.
i16 WordCode(const char* word, const char* const* words, i16 count) {
  for (i16 i = 0; i < count; i++) {
    if (CompareCollated(word, words[i], -1, 0) == 0) return i + 1;
  }
  return 0;
}

i32 CountRows(Handle rows) { return rows ? GetHandleSize(rows) / kCollectionEntrySize : 0; }

// The options must be set before the builder runs, since list lines are shaped by them. A failed
// build sends no YROD, and the list is freed whether or not the reply went out; the rows stay the
// caller's.
i32 ReplyWithRows(Handle rows, const char* options) {
  if (CreateReplyList(CountRows(rows)) != 0) {
    ReportTechError(kSearchCaller, "MyNewHandle()", memFullErr);
    return kFailed;
  }
  SetReplyListOptions(options);
  i32 status = AppendObjectsInList(rows, ChooseReplyListBuilder(options));
  if (status == 0) {
    if (HasOptionKeyword(options, "FILE")) {
      char path[260];
      status = WriteReplyListFile(kSearchCaller, nullptr, path);
      if (status == 0) status = SendYROD(CountRows(rows), path, "SRCH");
    } else {
      status = SendYROD(CountRows(rows), ReplyListContents(), "SRCH");
    }
  }
  DisposeReplyList();
  return status;
}

}  // namespace

i16 SearchFunctionCode(const char* word) {
  // The order matters: HandleSRCH tests for codes 4 and 5, WITHIN and NOTWITHIN.
  static const char* const kWords[] = {"ANYNAME",   "NAMESTARTS", "NAMECONTAINS", "WITHIN",
                                       "NOTWITHIN", "TOUCHING",   "NOTTOUCHING"};
  return WordCode(word, kWords, 7);
}

i16 SearchUnitCode(const char* word) {
  // A unit's code is its place here, so MI must stay fifth to match the 5 returned for an empty
  // word.
  static const char* const kWords[] = {"FT", "YDS", "M", "KM", "MI", "NM"};
  if (!word[0]) return 5;
  i16 code = WordCode(word, kWords, 6);
  return code ? code : -1;
}

i16 SearchReferenceCode(const char* word) {
  static const char* const kWords[] = {"FOCUSPOINT", "MARKEDPOINT", "SELECTEDOBJECTS", "PREVCOLLECTION"};
  if (!word[0]) return 1;
  i16 code = WordCode(word, kWords, 4);
  return code ? code : -1;
}

i32 HandleSRCH(const char* message) {
  // All start empty, so an absent optional parameter reads as empty text. The name, distance,
  // layers and maps buffers are as large as their fields in the pending record, which is why the
  // strcpy calls below fit; change both together.
  char function[kWordSize + 1] = "", distance[kWordSize + 1] = "", unit[kWordSize + 1] = "",
                            reference[kWordSize + 1] = "", layers[256] = "", maps[320] = "", options[256] = "",
                            name[50] = "";
  if (GetIACParam(message, "FUNC", function, kWordSize, 1) != 0) return kFailed;
  GetIACParam(message, "DIST", distance, kWordSize, 0);
  GetIACParam(message, "UNIT", unit, kWordSize, 0);
  // Parameter keywords are four characters long, so OF is padded with two spaces.
  GetIACParam(message, "OF  ", reference, kWordSize, 0);
  if (GetIACParam(message, "LYRS", layers, 255, 1) != 0) return kFailed;
  if (GetIACParam(message, "MAPS", maps, 319, 1) != 0) return kFailed;
  GetIACParam(message, "OPTN", options, 255, 0);
  GetIACParam(message, "NAME", name, 49, 0);
  i16 code = SearchFunctionCode(function);
  if (code == 0) {
    StopAlert("Unsupported searchFor parameter");
    return kFailed;
  }
  if ((code == 4 || code == 5) && !distance[0]) {
    StopAlert("DIST parameter expected.");
    return kFailed;
  }
  i32 similar = HasOptionKeyword(options, "SEARCHSIMILARLAYERS");
  i32 filled = HasOptionKeyword(options, "NONFILLEDASFILLED");
  if (HasOptionKeyword(options, "SHOWINCOLLECTION")) {
    PendingExternalSearchRec& p = gPending;
    p = {};
    p.pending = 1;
    p.similarLayers = similar;
    p.areasFilled = filled;
    strcpy(p.nameText, name);
    strcpy(p.distanceText, distance);
    p.function = code;
    p.units = SearchUnitCode(unit);
    p.reference = SearchReferenceCode(reference);
    strcpy(p.layerList, layers);
    strcpy(p.mapList, maps);
    // In the background the request is left waiting for a later RunPendingExternalSearch. Either
    // way the handler returns 0 and sends no YROD, even when the search itself fails.
    if (gSettings.InBackground) {
      BringMainWindowToFront();
    } else {
      RunPendingExternalSearch();
    }
    return 0;
  }
  ExternalSearchRequest search;
  search.nameText = name;
  search.distanceText = distance;
  search.criterion = code;
  search.units = SearchUnitCode(unit);
  search.reference = SearchReferenceCode(reference);
  search.layerList = layers;
  search.mapList = maps;
  search.cutLayerSuffix = similar;
  search.areasFilled = filled;
  Handle rows = ExternalSearch(search);
  // Null means the search failed; a handle without rows goes on and is answered with a count of 0.
  if (!rows) return kFailed;
  i32 status = ReplyWithRows(rows, options);
  DisposeHandle(rows);
  return status;
}

void RunPendingExternalSearch() {
  if (gSettings.InBackground || !PendingExternalSearch.pending) return;
  SetWatchCursor();
  // Works from a copy, so the texts the search uses do not change when gPending is emptied or
  // refilled.
  PendingExternalSearchRec p = PendingExternalSearch;
  ExternalSearchRequest search;
  search.nameText = p.nameText;
  search.distanceText = p.distanceText;
  search.criterion = p.function;
  search.units = p.units;
  search.reference = p.reference;
  search.layerList = p.layerList;
  search.mapList = p.mapList;
  search.cutLayerSuffix = p.similarLayers;
  search.areasFilled = p.areasFilled;
  Handle rows = ExternalSearch(search);
  // Emptied after a failure too, so a failed search is not tried again.
  gPending = {};
  if (rows) {
    // The collection takes over the new rows and gives back the old ones, which are freed here.
    if (Handle old = ReplaceSearchCollection(rows)) DisposeHandle(old);
  } else {
    // Without this the dialog would show an earlier search's rows as the result of this one.
    ClearSearchCollection();
  }
  SortSearchCollection();
  OpenCollectionDialog(1);
}

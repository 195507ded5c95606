// The list text that replies carry: one list line per object (ID, layer,
// map, and with the options its type, full name and location), or each
// object's QIE text; and finding the object an object line names.
#pragma once
#include "partners/commands/object_lines.h"
#include "store/records/object_id.h"
#include "toolbox/text/charh.h"

// The list and its options are one record owned by reply_list.cpp; these
// names read it, and only the functions below change it.
// Created, filled, sent and freed within one handler.
extern const CHARH& ReplyListText;
extern const i32& ReplyListUsed;
// The list-line options, set from a request's OPTN before filling
// (SetReplyListOptions).
extern const i32& ReplyListWithType;
extern const i32& ReplyListWithName;
extern const i32& ReplyListWithLatLong;

// Room for 200 bytes an object plus one; 0, or memFullErr (nothing reported).
i32 CreateReplyList(i32 expectedCount);
void DisposeReplyList();
// The text so far; "" while the list is empty or not made.
const char* ReplyListContents();
// TYPE, NAME and LATLONG from an option value.
void SetReplyListOptions(const char* options);

// 1 when the keyword occurs anywhere in the option value (case matters, so
// "NOSELECT" holds "SELECT").
i32 HasOptionKeyword(const char* options, const char* keyword);

// The builders, in the walkers' callback form; non-zero stops a walk.
typedef i32 (*ReplyListBuilder)(i32 mapID, i32 layerID, i32 position);
i32 AppendObjectListLine(i32 mapID, i32 layerID, i32 position);
// -1 when the export gave no text without naming an error.
i32 AppendObjectQIEText(i32 mapID, i32 layerID, i32 position);
// The builder for an option value: QIE texts, else list lines.
ReplyListBuilder ChooseReplyListBuilder(const char* options);
// Runs the builder over the selection, or over a list of collection rows
// such as the search collection (alias rows skipped); the first failure.
i32 AppendSelectedObjects(ReplyListBuilder builder);
i32 AppendObjectsInList(Handle list, ReplyListBuilder builder);

// The object of a parsed line: on its own map and layer, else with the
// ANYLAYER, ANYMAP and ANYUMAP options of the value. *found 0 or 1; the
// lookup's status.
i32 FindObjectOfLine(const ObjectLine& line, const char* options, ObjectRef* ref, i32* found);

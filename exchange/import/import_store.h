// Storing one read import record: its layer, map and layer file found or
// made by name, the rights check, the same-ID rule against the objects that
// were there before this import, and the object written through the
// store's own creation calls.
#pragma once
#include "exchange/import/import_record.h"

// What happens to a record whose ID is already on the map and layer.
enum : i16 {
  kSameIDReplace = 4,  // add the new object, delete the old one
  kSameIDSkip = 5,     // do not import the new object
  kSameIDKeepBoth = 6  // add the new object and keep the old one
};

// The import's rule and run flags are one record owned by import_store.cpp.
// Each name below reads one of its fields and cannot write it: the setter
// named beside it is the one way to change it.
extern const i16& SameIDRule;           // SetSameIDRule: honoured only while InteractiveImport is set
extern const i32& InteractiveImport;    // SetInteractiveImport: set by File > Import around its import
extern const i32& BatchImportRun;       // SetBatchImportRun: set for a command-line import
extern const i32& ImportMapToView;      // ClearImportMapToView: the last map the running import created, 0 none
// A record was skipped because its layer file may not be changed; BeginImportStore clears it.
extern const i32& ImportSkippedLocked;

void SetSameIDRule(i16 rule);
void SetInteractiveImport(i32 on);
void SetBatchImportRun(i32 on);
void ClearImportMapToView();

// A partner's rights over a layer file, by its PSIG; the partners install
// their rule at start-up (until then a sender has the user's rights).
typedef i32 (*SenderRightsProc)(i32 mapID, i32 layerID, const char* psig);
void InstallSenderRightsProc(SenderRightsProc proc);  // null removes it
SenderRightsProc InstalledSenderRightsProc();
// The partner (PSIG) whose rights the imports run under from now on; null
// or "" gives them back the user's.
void SetImportSender(const char* psig);
// 1 when the running import may change objects of the layer file: the
// sender's rights while a sender is set, else the user's (CanEditLayer).
i32 ImportMayChange(i32 mapID, i32 layerID);

struct ImportOutcome {
  i32 skipped;      // locked map or rule 5: nothing stored
  i32 sameIDFound;  // an object with the ID was there before
  ObjectRef ref;    // the stored object
  ObjectID id;
  char layerName[32];
  char mapName[42];
};

// Starts and ends one import: the same-ID indexes and the layer-file marks.
void BeginImportStore();
void EndImportStore();
// Stores the record; 0 (also when skipped) or the failure, already shown.
i32 StoreImportRecord(ImportRecord* rec, ImportOutcome* outcome);
// Sets every layer file's import mark to 0.
void ClearImportMarks();

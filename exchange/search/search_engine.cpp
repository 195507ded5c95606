#include "exchange/search/esc_poll.h"
#include "exchange/search/search_engine.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "exchange/search/collection_rows.h"
#include "exchange/search/name_key_order.h"
#include "exchange/search/name_search_cache.h"
#include "exchange/search/search_state.h"
#include "geometry/distance_units.h"
#include "geometry/great_circle.h"
#include "render/hit_test/distance_selection.h"
#include "render/name_texts.h"
#include "render/view.h"
#include "store/records/object_file.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/settings_block.h"
#include "store/tables/store_hooks.h"
#include "store/tables/summary_walks.h"
#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"

namespace {

std::vector<u32>& Candidates() {
  static std::vector<u32> candidates;
  return candidates;
}

struct NameWalk {
  i32 mapID = 0, layerID = 0;  // the current layer file
  i16 criterion = 0, mode = 0;
  bool keyFilter = false;  // criterion 2 without a compass prefix
  i32 keyLength = 0;
  u32 keyRanks = 0, keyMask = 0;  // the pre-filter's text as collation ranks
  // No character of the pre-filter's text weighs 0, so equal ranks are the
  // collated comparison's "equal" and the key test adds nothing to them.
  bool ranksDecide = false;
  char text[kSearchNameTextMax + 1] = "";
  std::vector<CollectionEntry> before;  // add mode: the rows already collected, by IDs
  RowBatch batch;
  u32 records = 0;
  // Of the kept layer file being searched; reused from search to search as RowScratch is.
  std::vector<u32>& candidates = Candidates();
  bool windowLarge = false;  // the .OBJ window of the kept layer file is kMaxCacheBuffer
};

NameWalk* gWalk = nullptr;

// The key pre-filter: the 4-byte key against the first characters of the text.
bool KeyPasses(const NameWalk& w, const char* key) {
  if (!w.keyFilter || w.keyLength == 0) return true;
  char k[5];
  std::memcpy(k, key, 4);
  k[4] = 0;
  return CompareCollated(k, w.text, (i16)w.keyLength, 0) == 0;
}

void SetUpNameWalk(NameWalk* w) {
  std::snprintf(w->text, sizeof w->text, "%s", SearchCriteria.nameText);
  w->criterion = SearchCriteria.criterion;
  w->mode = SearchCriteria.mode;
  char prefix[8];
  bool compass = GetDirectionPrefix(w->text, prefix) != 0;
  w->keyFilter = w->criterion == kCriterionStartsWith && !compass;
  w->keyLength = std::min<i32>(4, (i32)std::strlen(w->text));
  w->keyRanks = KeyRanksOf(w->text, w->keyLength, &w->keyMask);
  w->ranksDecide = w->keyFilter && w->keyLength > 0;
  for (i32 i = 0; i < w->keyLength; ++i)
    if (((w->keyRanks >> (8 * i)) & 0xFF) == 0) w->ranksDecide = false;
}

bool LayerAndMapSearched(i32 mapID, i32 layerID) {
  i32 li = LayerIDToIndex(layerID), mi = MapIDToIndex(mapID);
  return li >= 0 && mi >= 0 && LayerAt(li)->searchFlag && MapAt(mi)->searchFlag;
}

// Subsearch of a name search: rows are marked and the kept ones written
// down in one pass.
i32 FilterCollectionByName(NameWalk* w) {
  i32 n = CountCollectedObjects();
  CollectionEntry* rows = n ? EditCollectionRows() : nullptr;
  i32 kept = 0, status = 0;
  for (i32 i = 0; i < n; ++i) {
    CollectionEntry row = rows[i];
    bool keep = status == 0 && LayerAndMapSearched(row.mapID, row.layerID) && KeyPasses(*w, row.nameKey);
    if (status == 0 && keep && w->criterion != kCriterionAnyName) {
      i32 mi, fi;
      status = AllocateSpaceForFile(row.mapID, row.layerID, kObjFileType, 5000, &mi, &fi);
      i32 pass = status == 0 ? ObjectPassesNameTest(row.position, w->criterion, w->text, 0) : 0;
      if (pass < 0) status = pass;
      keep = pass == 1;
    }
    // After a failure the rows not yet tested stay, as they would have before the filter.
    if (keep || status != 0) rows[kept++] = row;
  }
  if (kept != n) ShrinkCollection(kept, "RunSearch()");
  return status;
}

i32 ParseDistance(double* out) {
  float value = 0;
  if (std::sscanf(SearchCriteria.distanceText, "%f", &value) != 1) return 0;
  if (!std::isfinite(value) || value < 0) return 0;
  *out = value;
  return 1;
}

Handle EmptyResult() {
  Handle h = MyNewHandle(0);
  if (!h) ReportTechError("EmptyResult()", "MyNewHandle()", MemError());
  return h;
}

// Criteria 4 to 7. A units code outside 1-6 (after -1 became the current
// unit), a reference outside 1-4 or a distance that is not a finite
// non-negative number finds nothing, rather than whatever an unconverted
// distance or a missing reference would give.
i32 RunDistanceSearch() {
  i16 c = SearchCriteria.criterion;
  i32 kind = (c == kCriterionWithin || c == kCriterionInside) ? 4 : 5;
  i16 units = SearchCriteria.units == -1 ? CurrentDistanceUnit() : SearchCriteria.units;
  i16 ref = SearchCriteria.reference;
  double distance = 0;
  i32 dx = 0, dy = 0;
  bool usable = ref >= 1 && ref <= 4;
  if (usable && (c == kCriterionWithin || c == kCriterionNotWithin)) {
    usable = units >= 1 && units <= 6 && ParseDistance(&distance);
    if (usable) {
      distance = ConvertDistance((float)distance, units, CurrentDistanceUnit());
      usable = std::isfinite(distance) && distance >= 0;
    }
    if (usable) {
      // The x slop rejects before any distance is measured, so it must hold
      // for the poleward points within the distance too, not only for those
      // at the reference's own latitude.
      if (ref == kReferenceFocusPoint) dx = DistanceToWorldDXPoleward(distance, FocusPoint.x, FocusPoint.y);
      if (ref == kReferenceMarkedPoint)
        dx = DistanceToWorldDXPoleward(distance, gSettings.MarkedPoint.x, gSettings.MarkedPoint.y);
      dy = DistanceToWorldDY(distance);
    }
  }
  i32 resorted = 0;
  i32 stopped = SearchStopped;
  DistanceSearch search;
  search.operation = kind;
  search.slopX = dx;
  search.slopY = dy;
  search.tolerance = distance;
  search.reference = ref;
  Handle result = usable ? SelectInsideOutside(search, &stopped, &resorted) : EmptyResult();
  SetSearchStopped(stopped);
  // A stopped distance search hands back no rows: the collection the user
  // had stays, in its key order.
  if (!result || SearchStopped) {
    if (result) DisposeHandle(result);
    if (resorted) SortSearchCollection();
    return 0;
  }
  i32 n = GetHandleSize(result) / kCollectionEntrySize;
  const CollectionEntry* found = (const CollectionEntry*)*result;
  switch (SearchCriteria.mode) {
    case kSearchAdd: {
      BeginCollectingObjects();
      i32 status = AppendCollectedRows(found, n, "RunSearch()");
      EndCollectingObjects();
      DisposeHandle(result);
      return status;
    }
    case kSearchSubsearch: {
      KeepRowsInList(result);
      DisposeHandle(result);
      if (!resorted) return 1;  // nothing reordered: no sort
      return 0;
    }
    default:
      if (Handle old = ReplaceSearchCollection(result)) DisposeHandle(old);
      return 0;
  }
}

}  // namespace

i32 ObjectPassesNameTest(i32 position, i16 criterion, const char* text, i32 untitled) {
  if (!text[0]) return 1;
  char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize];
  i32 status = FSGetObjectName(CurrentObjFile(), position, prefix, name, nullptr);
  if (status != 0) return status < 0 ? status : -1;
  return NamePassesTest(prefix, name, criterion, text, untitled);
}

i32 NamePassesTest(const char* prefix, const char* givenName, i16 criterion, const char* text, i32 untitled) {
  if (!text[0]) return 1;
  char name[kObjectNameBufferSize];
  std::snprintf(name, sizeof name, "%s", givenName);
  char full[kObjectFullNameSize];
  std::snprintf(full, sizeof full, "%s %s", prefix, name);
  if (untitled && !name[0]) {
    std::snprintf(full, sizeof full, "%s", UntitledText());
    std::snprintf(name, sizeof name, "%s", UntitledText());
  }
  if (criterion == kCriterionStartsWith) {
    i16 length = (i16)std::strlen(text);
    return CompareCollated(full, text, length, 0) == 0 || CompareCollated(name, text, length, 0) == 0;
  }
  return ContainsNoCase(full, text) ? 1 : 0;
}

i32 TakeAllSummaryRecs() {
  NameWalk& w = *gWalk;
  if (CheckCancelKeys()) return -1;
  i32 mi, fi;
  if (AllocateSpaceForFile(w.mapID, w.layerID, kSumFileType, 50000, &mi, &fi) != 0) return -1;
  BufferedFile* f = CurrentSumFile();
  i32 n = f->fileLength / kSummaryRecordSize;
  i32 old = CountCollectedObjects();
  if (!GrowCollection(old + n, "TakeAllSummaryRecs()")) return -1;
  i32 status = SetFPosBuf(f, 0);
  CollectionEntry* rows = EditCollectionRows();
  i32 filled = old;
  u8 chunk[kSummaryRecordSize * 512];
  for (i32 done = 0; status == 0 && done < n;) {
    i32 take = std::min<i32>(n - done, 512), count = take * kSummaryRecordSize;
    status = FSReadBuf(f, &count, chunk);
    if (status != 0 || count != take * kSummaryRecordSize) break;
    for (i32 k = 0; k < take; ++k) {
      SummaryRecord rec;
      SummaryRecordFromDisk(chunk + k * kSummaryRecordSize, &rec);
      if (rec.position < 0) continue;
      CollectionEntry& e = rows[filled++];
      e.mapID = w.mapID;
      e.layerID = (i16)w.layerID;
      e.flags = EqualWRects(rec.rect, ZeroWRect) ? kCollectedAliasRow : 0;
      e.position = rec.position;
      std::memcpy(e.nameKey, rec.nameKey, 4);
    }
    done += take;
  }
  if (status != 0 || filled - old > n) {
    ReportTechError("TakeAllSummaryRecs()", "FSReadBuf()", status ? status : -1);
    SetUseAlertBox(1);
    ShrinkCollection(old, "TakeAllSummaryRecs()");
    return -1;
  }
  if (filled != old + n && !ShrinkCollection(filled, "TakeAllSummaryRecs()")) return -1;
  return 0;
}

i32 SearchOneSummaryRecord(const SummaryRecord& rec, i32, void*) {
  NameWalk& w = *gWalk;
  if (EscPolled(&w.records)) return -1;
  if (rec.position < 0) return 0;
  char key[4];
  std::memcpy(key, rec.nameKey, 4);
  if (!key[0]) std::memcpy(key, UntitledText(), 4);
  if (!KeyPasses(w, key)) return 0;
  if (w.mode == kSearchAdd && IsRowInSortedRows(w.before, w.mapID, w.layerID, rec.position)) return 0;
  i16 flags = 0;
  u8 aliases = 0;
  i32 status = FSGetObjectAliasCount(CurrentObjFile(), rec.position, &aliases);
  if (status != 0) return status;
  if (aliases) flags |= kCollectedHasAliases;
  if (EqualWRects(rec.rect, ZeroWRect)) flags |= kCollectedAliasRow;
  if (w.criterion == kCriterionStartsWith || w.criterion == kCriterionContains) {
    i32 pass = ObjectPassesNameTest(rec.position, w.criterion, w.text, 1);
    if (pass < 0) return pass;
    if (!pass) return 0;
  }
  return w.batch.Add(w.mapID, (i16)w.layerID, flags, rec.position, key) ? 0 : -1;
}

// The records of a kept layer file that a name search has to look at: for
// a prefix search only those whose key ranks can pass, else all.
static void CandidateRecords(CachedLayerFile* e, std::vector<u32>* out) {
  const NameWalk& w = *gWalk;
  if (w.keyFilter && w.keyLength > 0) {
    RecordsWithKeyRanks(e, w.keyRanks, w.keyMask, out);
    return;
  }
  out->resize(e->records.size());
  for (u32 i = 0; i < (u32)out->size(); ++i) (*out)[i] = i;
}

// Objects still to be read are read in file order: one large window serves
// many records. Taken when the first record needs its object; without it
// none of the layer file's rows are kept, as when it was taken before the walk.
static i32 UseLargeObjectWindow(NameWalk* w) {
  if (w->windowLarge) return 0;
  i32 mi, fi;
  if (AllocateSpaceForFile(w->mapID, w->layerID, kObjFileType, kMaxCacheBuffer, &mi, &fi) != 0) {
    w->batch.rows.clear();
    return -1;
  }
  w->windowLarge = true;
  return 0;
}

// SearchOneSummaryRecord over what an earlier search kept of the layer
// file: the same tests in the same order, for the candidate records only,
// with the object read only for what is not kept yet, and kept afterwards.
static i32 SearchCachedLayerFile(CachedLayerFile* e, const std::vector<u32>& candidates) {
  NameWalk& w = *gWalk;
  const bool nameTest = w.criterion == kCriterionStartsWith || w.criterion == kCriterionContains;
  const bool rankFilter = w.keyFilter && w.keyLength > 0;
  // "Contains" as ContainsNoCase tests it: both texts cut to 255 characters and upper-cased.
  const i16 textLength = (i16)std::strlen(w.text);
  char needle[256];
  std::snprintf(needle, sizeof needle, "%s", w.text);
  UppercaseText(needle);
  const size_t count = candidates.size();
  for (size_t k = 0; k < count; ++k) {
    CachedNameRecord& r = e->records[candidates[k]];
    if (EscPolled(&w.records)) return -1;
    if (r.position < 0) continue;
    // The ranks agree wherever the collated comparison could say equal.
    if (rankFilter && (r.keyRanks & w.keyMask) != w.keyRanks) continue;
    if (!w.ranksDecide && !KeyPasses(w, r.key)) continue;
    if (w.mode == kSearchAdd && IsRowInSortedRows(w.before, w.mapID, w.layerID, r.position)) continue;
    if (!r.aliasesRead) {
      if (UseLargeObjectWindow(&w) != 0) return -1;
      i32 status = FSGetObjectAliasCount(CurrentObjFile(), r.position, &r.aliases);
      if (status != 0) return status;
      r.aliasesRead = 1;
    }
    i16 flags = 0;
    if (r.aliases) flags |= kCollectedHasAliases;
    if (r.zeroRect) flags |= kCollectedAliasRow;
    if (nameTest && w.text[0]) {
      if (!r.nameRead) {
        if (UseLargeObjectWindow(&w) != 0) return -1;
        char prefix[kObjectNameBufferSize], name[kObjectNameBufferSize];
        i32 status = FSGetObjectName(CurrentObjFile(), r.position, prefix, name, nullptr);
        if (status != 0) return status < 0 ? status : -1;
        r.nameAt = (i32)e->pool.size();
        e->pool.append(prefix).push_back(0);
        e->pool.append(name).push_back(0);
        r.nameRead = 1;
        e->unread--;
      }
      if (w.criterion == kCriterionContains) {
        if (!std::strstr(ContainsHayOf(e, &r), needle)) continue;
      } else if (!(w.keyFilter && textLength <= 4 && r.fullAt >= 0 && r.keyStartsName)) {
        // NamePassesTest's comparisons on texts made once.
        const char* full = StartsWithTextsOf(e, &r);
        const char* name = full + std::strlen(full) + 1;
        if (CompareCollated(full, w.text, textLength, 0) != 0 && CompareCollated(name, w.text, textLength, 0) != 0)
          continue;
      }
    }
    if (!w.batch.Add(w.mapID, (i16)w.layerID, flags, r.position, r.key)) return -1;
  }
  return 0;
}

// The plain walk of the layer file's summary records.
static i32 WalkLayerFileSummaries(const LayerFileRecord& file) {
  i32 status = ForEachSummaryRecordAll(file.mapID, file.layerID, &SearchOneSummaryRecord, nullptr, nullptr, nullptr);
  i32 flushed = gWalk->batch.Flush("SearchOneSummaryRecord()");
  return status ? status : (flushed ? 0 : -1);
}

i32 SearchLayerFile(LayerFileRecord file, void*) {
  NameWalk& w = *gWalk;
  i32 li = LayerIDToIndex(file.layerID);
  if (li < 0) {
    ReportTechError("SearchLayerFile()", "LayerIDToIndex()", -1);
    return -1;
  }
  i32 mi = MapIDToIndex(file.mapID);
  if (mi < 0) {
    ReportTechError("SearchLayerFile()", "MapIDToIndex()", -1);
    return -1;
  }
  if (!LayerAt(li)->searchFlag || !MapAt(mi)->searchFlag) return 0;
  w.mapID = file.mapID;
  w.layerID = file.layerID;
  bool fast = w.criterion == kCriterionAnyName && !IsLayerFileCollected(file.mapID, file.layerID);
  i32 ami, afi;
  if (!fast && AllocateSpaceForFile(file.mapID, file.layerID, kObjFileType, 5000, &ami, &afi) != 0) return -1;
  char format[kResourceStringSize], line[kResourceStringSize + 100];
  GetMessageString(kSearchingLayerMessage, format);
  std::snprintf(line, sizeof line, format, LayerAt(li)->name, MapAt(mi)->name);
  StoreSetMessageText(line);
  if (fast) return TakeAllSummaryRecs();
  i32 status = 0;
  CachedLayerFile* cached = NameSearchCacheInUse() ? KeysOfLayerFile(file.mapID, file.layerID, &status) : nullptr;
  if (status != 0) return status;
  if (cached) {
    // Only the candidates need the .OBJ as it is now; with none, what was
    // kept of it waits unchecked for the next search that needs it.
    CandidateRecords(cached, &w.candidates);
    if (!w.candidates.empty()) {
      CachedLayerFile* same = cached;
      cached = ObjectsOfLayerFile(cached, &status);
      if (status != 0) return status;
      if (!cached) return WalkLayerFileSummaries(file);
      if (cached != same) CandidateRecords(cached, &w.candidates);
    }
    // All the candidates can pass: the rows go to the collection in one block.
    w.batch.Reserve(w.candidates.size());
    w.windowLarge = false;
    status = SearchCachedLayerFile(cached, w.candidates);
    w.candidates.clear();
    i32 flushed = w.batch.Flush("SearchOneSummaryRecord()");
    return status ? status : (flushed ? 0 : -1);
  }
  return WalkLayerFileSummaries(file);
}

i32 RunSearch() {
  ClearSearchStopped();
  i16 c = SearchCriteria.criterion;
  if (c >= kCriterionAnyName && c <= kCriterionContains) {
    NameWalk walk;
    SetUpNameWalk(&walk);
    if (walk.mode == kSearchSubsearch) return FilterCollectionByName(&walk);
    // Emptied in place: the next rows reuse the pages the last ones had.
    if (walk.mode != kSearchAdd) ShrinkCollection(0, "RunSearch()");
    if (walk.mode == kSearchAdd) SortedCollectionCopy(&walk.before);
    gWalk = &walk;
    PruneNameSearchCache();
    BeginCollectingObjects();
    i32 status = ForEachLayerFile(&SearchLayerFile, nullptr, 2, 0, 0);
    walk.batch.Flush("SearchOneSummaryRecord()");
    if (status != 0) NoteSearchStopped();
    EndCollectingObjects();
    gWalk = nullptr;
    MEMORYSTATUS ms = {};
    ms.dwLength = sizeof ms;
    GlobalMemoryStatus(&ms);
    if (ms.dwAvailPhys < 100000) {
      ShrinkBufferedFiles(0);
      DropNameSearchCache();
      ReleaseRowScratch();
      std::vector<u32>().swap(Candidates());
    }
  } else if (RunDistanceSearch() == 1) {
    return 0;
  }
  SortSearchCollection();
  return 0;
}

// A program folder with one unlocked layer and no maps, into which the
// import tests read their texts, and the helpers that write import files,
// list the stored objects and export them again.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "exchange/export/export_object.h"
#include "exchange/import/import_driver.h"
#include "store/records/summary_record.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_record.h"
#include "store/tables/map_table.h"
#include "store/tables/summary_walks.h"
#include "support/map_tree.h"

class ImportTest : public MapTreeTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    WriteLayerList({{"Roads", 0}});
    LoadTree();
    UnlockLayers();
    SetInteractiveImport(0);
    SetSameIDRule(kSameIDReplace);
    SetBatchImportRun(0);
  }
  void TearDown() override {
    SetExportFile(nullptr);
    MapTreeTest::TearDown();
  }

  // Writes the text as a file of the program folder and imports it.
  i32 Import(const std::string& text, const std::string& name = "in.QIE", bool pass = false) {
    WriteFile(name, std::vector<uint8_t>(text.begin(), text.end()));
    return ImportFile(programVolume_, programFolder_, name.c_str(), pass ? "" : nullptr);
  }

  // Every live object of every layer file, in map and file order.
  std::vector<ObjectRef> LiveObjects() {
    std::vector<ObjectRef> refs;
    for (i32 m = 0; m < MapCount; ++m)
      for (i32 f = 0; f < MapAt(m)->layerFileCount; ++f) {
        const LayerFileRecord* file = LayerFileAt(m, f);
        struct Walk {
          std::vector<ObjectRef>* refs;
          i32 mapID, layerID;
        } walk = {&refs, file->mapID, file->layerID};
        ForEachSummaryRecordAll(
            file->mapID, file->layerID,
            [](const SummaryRecord& rec, i32, void* data) -> i32 {
              Walk* w = (Walk*)data;
              if (!IsSummaryRecordDeleted(rec)) w->refs->push_back(ObjectRef{w->mapID, w->layerID, rec.position});
              return 0;
            },
            &walk, nullptr, nullptr);
      }
    return refs;
  }

  // The object count the tables hold for every layer file, in map and file order.
  static std::vector<i32> TableObjectCounts() {
    std::vector<i32> counts;
    for (i32 m = 0; m < MapCount; ++m)
      for (i32 f = 0; f < MapAt(m)->layerFileCount; ++f) counts.push_back(LayerFileAt(m, f)->objectCount);
    return counts;
  }

  // The objects exported one after another into a file, as File > Export does.
  std::string ExportAll(i16 format, const std::string& name = "out.txt") {
    WriteFile(name, {});
    BufferedFile file = {};
    EXPECT_EQ(FSOpenBuf(programVolume_, programFolder_, name.c_str(), &file, 10000, 0), 0);
    SetExportFile(&file);
    i16 saved = ExportFormat;
    SetExportFormat(format);
    for (const ObjectRef& r : LiveObjects()) EXPECT_EQ(ExportObject(r.mapID, r.layerID, r.position), 0);
    SetExportFormat(saved);
    SetExportFile(nullptr);
    FSCloseBuf(&file);
    std::vector<uint8_t> bytes = ReadFile(name);
    return std::string(bytes.begin(), bytes.end());
  }

  // Empties the tables and the folder's maps, as a fresh program folder.
  void StartEmpty() {
    ResetTables();
    RemoveTree(PathOf(""));
    CreateDirectoryA(PathOf("").c_str(), nullptr);
    WriteLayerList({{"Roads", 0}});
    LoadTree();
    UnlockLayers();
  }

  void UnlockLayers() {
    for (i32 i = 0; i < LayerCount; ++i) EditLayerAt(i)->lockState = kLockOwnUnlocked;
    EditSettings().EditPermission = 1;
  }

  // Every map file (.LYR, .SUM, .OBJ, .SM2) under the program folder with its bytes.
  std::map<std::string, std::vector<uint8_t>> MapFiles(const std::string& rel = "") {
    std::map<std::string, std::vector<uint8_t>> files;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(PathOf(rel + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return files;
    do {
      std::string name = fd.cFileName;
      if (name == "." || name == "..") continue;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        auto sub = MapFiles(rel + name + "\\");
        files.insert(sub.begin(), sub.end());
      } else if (name.size() > 4) {
        std::string ext = name.substr(name.size() - 4);
        for (char& c : ext) c = (char)toupper((unsigned char)c);
        if (ext == ".LYR" || ext == ".SUM" || ext == ".OBJ" || ext == ".SM2") files[rel + name] = ReadFile(rel + name);
      }
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return files;
  }

  // Every text shown as a box or in the message bar.
  static std::string Shown(const AlertScript& script) {
    std::string all;
    for (const ShownAlert& a : script.boxes) all += a.text + "|";
    for (const std::string& t : script.barTexts) all += t + "|";
    return all;
  }
};

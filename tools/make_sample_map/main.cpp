// make_sample_map ATLAS_FOLDER OUT_FOLDER
// make_sample_map --world COUNTRIES_JSON OUT_FOLDER
// Writes the sample program folder: LAYERS2.VDN, GROUPS.VDN, SETTING2.VDN
// (whose entry view is the contiguous states), and the map folder USA with the layers Nation, States and Counties made
// from the us-atlas Census files. Run by the build under Wine; OUT_FOLDER must exist and be empty.
// With --world it writes instead a program folder whose map folder WORLD holds the one layer Countries, from the
// world-atlas TopoJSON file of the countries (the drawing benchmark's second map).
#include <windows.h>

#include <cstdio>
#include <string>

#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/settings_block.h"
#include "store/tables/settings_file.h"
#include "store/tables/view_record.h"
#include "store/tables/views_folder.h"
#include "store/tables/layer_lists.h"
#include "toolbox/files/whole_file.h"
#include "tools/make_sample_map/entry_view.h"
#include "tools/make_sample_map/sample_map_writer.h"
#include "toolbox/dialogs/answer_seam.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/volumes.h"
#include "toolbox/memory/memory.h"
#include "toolbox/text/char_sets.h"

namespace {

// Colour numbers of the palette: 1 black, 4 grey, 5 light grey. Fill 1 is
// solid, 2 none. Symbol 34 marks an area layer, so the Legend draws each
// layer's sample as an area in its graphics. Counties appear from
// 1:8,000,000 down.
const ObjectGraphics kStates = {{34, 1, 2, 1, 2, 3, 0, 1}};
const ObjectGraphics kCounties = {{34, 4, 1, 1, 2, 3, 0, 1}};
const ObjectGraphics kNation = {{34, 5, 1, 1, 1, 3, 0, 1}};
const ObjectGraphics kCountries = {{34, 5, 1, 1, 1, 3, 0, 1}};
constexpr i32 kCountiesUpToScale = 8000000;

int Fail(const char* what, const std::string& why) {
  std::fprintf(stderr, "make_sample_map: %s: %s\n", what, why.c_str());
  return 1;
}

}  // namespace

// The entry view is also a saved view of the program's VIEWS folder, so Go
// to View and Entry View list it beside the entire map.
static i32 WriteSampleViewFile(const std::string& outFolder, const SettingsView& entry) {
  if (!CreateDirectoryA((outFolder + "VIEWS").c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return -1;
  ViewRecord view = ViewFromSettings(entry);
  view.volume = ProgramVolume();
  view.dirRef = ProgramViewsFolder();
  if (view.dirRef == kNoDirRef) return -1;
  snprintf(view.fileName, sizeof view.fileName, "%s", "Contiguous_States.VEW");
  return WriteViewFile(view);
}

int main(int argc, char** argv) {
  bool world = argc == 4 && std::string(argv[1]) == "--world";
  if (argc != 3 && !world) return Fail("usage", "make_sample_map [--world COUNTRIES_JSON | ATLAS_FOLDER] OUT_FOLDER");
  std::string atlas = argv[world ? 2 : 1], outFolder = argv[world ? 3 : 2];
  if (!outFolder.empty() && outFolder.back() != '\\' && outFolder.back() != '/') outFolder += '\\';

  std::vector<SampleLayer> layers;
  std::string why;
  if (world) {
    layers.push_back({"Countries", kCountries, 2, 0, {}});
    if (ReadAtlasFeatures(atlas.c_str(), "countries", &layers[0].features, &why) != 0) return Fail("reading", why);
  } else {
    layers = {
        {"States", kStates, 2, 0, {}},
        {"Counties", kCounties, 1, kCountiesUpToScale, {}},
        {"Nation", kNation, 2, 0, {}},
    };
    const char* objects[] = {"states", "counties", "nation"};
    std::string file = atlas + "/counties-10m.json";
    for (size_t i = 0; i < layers.size(); ++i)
      if (ReadAtlasFeatures(file.c_str(), objects[i], &layers[i].features, &why) != 0) return Fail("reading", why);
    for (AtlasFeature& f : layers[2].features)
      if (f.name.empty()) f.name = "United States";
  }

  InstallBatchAnswers();
  InitCharacterTables();
  if (InitWindowsHandles() != 0 || InitDirectoryTable() != 0) return Fail("start-up", "toolbox tables");
  DirRef folder = kNoDirRef;
  if (GetIDFromDirectory(&folder, outFolder.c_str(), 1) != 1) return Fail("output folder", outFolder);
  SetProgramFolder(GetPathVolume(outFolder.c_str()), folder);
  SetSingleUser();
  SetSettingsDefaults(&EditSettings());
  ResetSettingsRunState(&EditSettings(), 2, 0);
  InitBufferedFileCache();

  i32 count = 0;
  if (world) {
    i32 err = WriteSampleMap(layers, "World", "WORLD", &count);
    if (err) return Fail("writing", "status " + std::to_string(err));
    std::printf("make_sample_map: %d objects in %s\n", count, outFolder.c_str());
    return 0;
  }
  WRect contiguous = ContiguousStatesRect(layers[0].features);
  if (EqualWRects(contiguous, EmptyWRect)) return Fail("entry view", "no contiguous states in the atlas");
  i32 err = WriteSampleMap(layers, "United States", "USA", &count);
  if (err) return Fail("writing", "status " + std::to_string(err));
  EditSettings().EntryView = MakeSampleEntryView("Contiguous States", "United States", contiguous);
  err = SaveSettings();
  if (err) return Fail("settings", "status " + std::to_string(err));
  err = WriteSampleViewFile(outFolder, EditSettings().EntryView);
  if (err) return Fail("view file", "status " + std::to_string(err));
  std::printf("make_sample_map: %d objects in %s\n", count, outFolder.c_str());
  return 0;
}

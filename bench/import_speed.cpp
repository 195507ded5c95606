// Imports Simple Point texts, GENERATE point sets and GENERATE sets of
// 20-vertex polygons of 1,000, 10,000 and 100,000 objects into a fresh
// program folder, and creates as many points through CreateObject in one
// batch, printing the time per object of each beside the peers on the same
// data in the same run: ogr2ogr into a GeoPackage and into a shapefile
// (from CSV or GeoJSON) and sqlite3 inserting the rows in one transaction.
// The peers' times include their start-up, which dominates at 1,000
// objects. The machine's load is printed with every line; run it through
// bench/import_speed.sh, which installs the peers when missing. Usage:
//   import_speed [largest N (default 100000)] [scratch folder (default the temp folder)] [--no-peers]
//                [points|polygons|create]
// (--no-peers leaves the peers out, and a last word keeps only that part,
// for profiling the program alone.)
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_clock.h"
#include "bench_folders.h"
#include "bench_peers.h"
#include "exchange/import/import_driver.h"
#include "store/edits/object_create.h"
#include "store/tables/bounds_change.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_create.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/volumes.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/memory.h"
#include "toolbox/text/char_sets.h"

namespace {

constexpr int kPolygonVertices = 20;  // the last one closes the ring

i32 PrintAlert(i32, const char* text, u32) {
  fprintf(stderr, "alert: %s\n", text);
  return IDOK;
}

bool WriteText(const std::string& path, const std::string& text) {
  return WriteWhole(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Point k of a grid over part of the plains, in degrees.
void PointAt(i32 k, double* lon, double* lat) {
  *lon = -100.0 + (k % 1000) * 0.001;
  *lat = 40.0 + (k / 1000) * 0.001;
}

// Vertex v of polygon k: a ring of radius 0.0004 degrees around point k.
void VertexAt(i32 k, int v, double* lon, double* lat) {
  PointAt(k, lon, lat);
  double a = 2 * 3.14159265358979 * (v % (kPolygonVertices - 1)) / (kPolygonVertices - 1);
  *lon += 0.0004 * cos(a);
  *lat += 0.0004 * sin(a);
}

// The same points as Simple Point text, a GENERATE set, CSV and SQL.
struct PointTexts {
  std::string simple, genTxt, genDat, csv, sql;
};

PointTexts MakePoints(i32 n) {
  PointTexts t;
  t.csv = "lon,lat,name\n";
  t.sql = "CREATE TABLE points (id INTEGER PRIMARY KEY, name TEXT, lon REAL, lat REAL);\nBEGIN;\n";
  char line[256];
  for (i32 k = 0; k < n; ++k) {
    double lon, lat;
    PointAt(k, &lon, &lat);
    snprintf(line, sizeof line, "%.6f\t%.6f\tPoint %ld\tPlaces\tBench\r\n", lon, lat, (long)k);
    t.simple += line;
    snprintf(line, sizeof line, "%ld %.6f %.6f\r\n", (long)(k + 1), lon, lat);
    t.genTxt += line;
    snprintf(line, sizeof line, "%ld Point_%ld Places Bench\r\n", (long)(k + 1), (long)k);
    t.genDat += line;
    snprintf(line, sizeof line, "%.6f,%.6f,Point %ld\n", lon, lat, (long)k);
    t.csv += line;
    snprintf(line, sizeof line, "INSERT INTO points (name, lon, lat) VALUES ('Point %ld', %.6f, %.6f);\n", (long)k,
             lon, lat);
    t.sql += line;
  }
  t.genTxt += "END\r\n";
  t.sql += "COMMIT;\n";
  return t;
}

// The same polygons as a GENERATE set, GeoJSON and SQL (the ring as text).
struct PolygonTexts {
  std::string genTxt, genDat, json, sql;
};

PolygonTexts MakePolygons(i32 n) {
  PolygonTexts t;
  t.json = "{\"type\":\"FeatureCollection\",\"features\":[\n";
  t.sql = "CREATE TABLE polygons (id INTEGER PRIMARY KEY, name TEXT, ring TEXT);\nBEGIN;\n";
  char line[256];
  for (i32 k = 0; k < n; ++k) {
    double lon, lat;
    PointAt(k, &lon, &lat);
    snprintf(line, sizeof line, "%ld %.6f %.6f\r\n", (long)(k + 1), lon, lat);
    t.genTxt += line;
    snprintf(line, sizeof line, "%s{\"type\":\"Feature\",\"properties\":{\"name\":\"Lot %ld\"},"
             "\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[",
             k ? ",\n" : "", (long)k);
    t.json += line;
    snprintf(line, sizeof line, "INSERT INTO polygons (name, ring) VALUES ('Lot %ld', '", (long)k);
    t.sql += line;
    for (int v = 0; v < kPolygonVertices; ++v) {
      VertexAt(k, v, &lon, &lat);
      snprintf(line, sizeof line, "%.6f %.6f\r\n", lon, lat);
      t.genTxt += line;
      snprintf(line, sizeof line, "%s[%.6f,%.6f]", v ? "," : "", lon, lat);
      t.json += line;
      snprintf(line, sizeof line, "%s%.6f %.6f", v ? "," : "", lon, lat);
      t.sql += line;
    }
    t.genTxt += "END\r\n";
    t.json += "]]}}";
    t.sql += "');\n";
    snprintf(line, sizeof line, "%ld Lot_%ld Lots Bench\r\n", (long)(k + 1), (long)k);
    t.genDat += line;
  }
  t.genTxt += "END\r\n";
  t.json += "\n]}\n";
  t.sql += "COMMIT;\n";
  return t;
}

// A fresh program folder with the unlocked layers Places and Lots.
bool Prepare(const std::string& folder, DirRef* dir) {
  CloseBufferedFiles();
  RemoveBenchTree(folder);
  CreateDirectoryA(folder.c_str(), nullptr);
  *dir = kNoDirRef;
  if (GetIDFromDirectory(dir, folder.c_str(), 1) != 1) return false;
  SetProgramFolder(GetPathVolume(folder.c_str()), *dir);
  SetSingleUser();
  InitBufferedFileCache();
  DisposeMapTables();
  DisposeLayerTables();
  DisposeObjectLists();
  CreateObjectLists();
  SetSettingsDefaults(&EditSettings());
  ResetSettingsRunState(&EditSettings(), 2, 0);
  EditSettings().EditPermission = 1;
  for (const char* name : {"Lots", "Places"}) {
    char layerName[32];
    snprintf(layerName, sizeof layerName, "%s", name);
    i32 layerIndex = -1;
    if (AddLayer(layerName, 0, 0, 0, 0, &layerIndex)) return false;
    LayerAt(layerIndex)->lockState = 0;
  }
  RebuildLayerIDCache();
  return true;
}

// The data files and the peers' outputs live in one folder; the program
// folder beside it is made afresh for every run.
struct Peers {
  std::string data, unixData, program;
  VolumeIndex volume = 0;
  DirRef dataDir = kNoDirRef;
  bool ogr = false, sqlite = false;
};

void PrintHeader() {
  printf("%-26s %7s %10s %10s %10s %10s %7s  %s\n", "us/object", "n", "VELDRAN", "ogr->GPKG", "ogr->SHP", "sqlite3",
         "x GPKG", "load");
}

void PrintLine(const char* what, i32 n, double ours, double gpkg, double shp, double sql) {
  auto cell = [n](double s) {
    static char text[4][16];
    static int k = 0;
    char* t = text[k++ % 4];
    if (s < 0)
      snprintf(t, 16, "%10s", "-");
    else
      snprintf(t, 16, "%10.1f", 1e6 * s / n);
    return t;
  };
  char ratio[16] = "      -";
  if (ours >= 0 && gpkg > 0) snprintf(ratio, sizeof ratio, "%7.1f", ours / gpkg);
  printf("%-26s %7ld %s %s %s %s %s  %s\n", what, (long)n, cell(ours), cell(gpkg), cell(shp), cell(sql), ratio,
         MachineLoad().c_str());
  fflush(stdout);
}

// Imports the data file into a fresh program folder.
double ImportSeconds(const Peers& peers, const char* name) {
  DirRef dir;
  if (!Prepare(peers.program, &dir)) return -1;
  double start = BenchSeconds();
  if (ImportFile(peers.volume, peers.dataDir, name, nullptr) != 0) return -1;
  return BenchSeconds() - start;
}

double Peer(const Peers& peers, bool have, const std::string& command) {
  if (!have) return -1;
  return TimeShellCommand(peers.unixData, peers.data, command);
}

bool RunPoints(const Peers& peers, i32 n) {
  const std::string& folder = peers.data;
  PointTexts t = MakePoints(n);
  if (!WriteText(folder + "points.TXT", t.simple) || !WriteText(folder + "PLACES.TXT", t.genTxt) ||
      !WriteText(folder + "PLACES.DAT", t.genDat) || !WriteText(folder + "PLACES.FLD", "INDEX NAME LAYER MAP") ||
      !WriteText(folder + "points.csv", t.csv) || !WriteText(folder + "points.sql", t.sql))
    return false;
  const std::string csvOptions = " -oo X_POSSIBLE_NAMES=lon -oo Y_POSSIBLE_NAMES=lat -a_srs EPSG:4326";
  double ours = ImportSeconds(peers, "points.TXT");
  double gpkg = Peer(peers, peers.ogr, "rm -f p.gpkg && ogr2ogr -f GPKG p.gpkg points.csv" + csvOptions);
  double shp = Peer(peers, peers.ogr, "rm -rf pshp && ogr2ogr -f 'ESRI Shapefile' pshp points.csv" + csvOptions);
  double sql = Peer(peers, peers.sqlite, "rm -f p.db && sqlite3 p.db < points.sql");
  PrintLine("import points Simple Point", n, ours, gpkg, shp, sql);
  ours = ImportSeconds(peers, "PLACES.TXT");
  PrintLine("import points GENERATE", n, ours, gpkg, shp, sql);
  return ours >= 0;
}

bool RunPolygons(const Peers& peers, i32 n) {
  const std::string& folder = peers.data;
  PolygonTexts t = MakePolygons(n);
  if (!WriteText(folder + "LOTS.TXT", t.genTxt) || !WriteText(folder + "LOTS.DAT", t.genDat) ||
      !WriteText(folder + "LOTS.FLD", "INDEX NAME LAYER MAP") || !WriteText(folder + "lots.json", t.json) ||
      !WriteText(folder + "lots.sql", t.sql))
    return false;
  double ours = ImportSeconds(peers, "LOTS.TXT");
  double gpkg = Peer(peers, peers.ogr, "rm -f l.gpkg && ogr2ogr -f GPKG l.gpkg lots.json");
  double shp = Peer(peers, peers.ogr, "rm -rf lshp && ogr2ogr -f 'ESRI Shapefile' lshp lots.json");
  double sql = Peer(peers, peers.sqlite, "rm -f l.db && sqlite3 l.db < lots.sql");
  char what[64];
  snprintf(what, sizeof what, "import %d-vertex polygons", kPolygonVertices);
  PrintLine(what, n, ours, gpkg, shp, sql);
  return ours >= 0;
}

// n points through CreateObject, inside one batch or each on its own.
double CreatePoints(const std::string& folder, i32 n, bool batch) {
  DirRef dir;
  if (!Prepare(folder, &dir)) return -1;
  char mapName[42] = "Bench";
  i32 mapIndex = -1;
  if (CreateMap(ProgramVolume(), ProgramFolder(), mapName, "BENCH", "00000", &mapIndex)) return -1;
  ExtendMapWarned = 1;
  ObjectParams p = {};
  p.mapID = MapAt(mapIndex)->mapID;
  p.layerID = LayerAt(LayerNameToIndex("Places"))->layerID;
  p.type = kObjectPoint;
  p.prefix = "";
  p.name = "Point";
  p.graphics = ObjectGraphics{{51, 1, 1, 1, 1, 0, 0, 0}};
  p.digitizationScale = 24000;
  i32 position = -1;
  p.outPosition = &position;
  double start = BenchSeconds();
  if (batch) BeginLayerFileBatch();
  i32 err = 0;
  for (i32 k = 0; k < n && !err; ++k) {
    NewObjectID(&p.id);
    i32 x = 100000000 + (k % 1000) * 1000, y = 40000000 + (k / 1000) * 1000;
    p.rect = WRect{x, y, x, y};
    err = CreateObject(p);
  }
  if (batch && EndLayerFileBatch() != 0) err = kFailed;
  if (!err) err = FlushBufferedFiles();
  double seconds = BenchSeconds() - start;
  ExtendMapWarned = 0;
  return err ? -1 : seconds;
}

bool RunCreate(const Peers& peers, i32 n, i32 oneByOneLargest) {
  if (!WriteText(peers.data + "points.sql", MakePoints(n).sql)) return false;
  double sql = Peer(peers, peers.sqlite, "rm -f p.db && sqlite3 p.db < points.sql");
  double batched = CreatePoints(peers.program, n, true);
  PrintLine("CreateObject in a batch", n, batched, -1, -1, sql);
  if (n <= oneByOneLargest) {
    double single = CreatePoints(peers.program, n, false);
    PrintLine("CreateObject one by one", n, single, -1, -1, sql);
  }
  return batched >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  i32 largest = argc > 1 ? atoi(argv[1]) : 100000;
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  std::string root = argc > 2 ? std::string(argv[2]) : std::string(temp);
  if (!root.empty() && root.back() != '\\') root += "\\";
  root += "vldimport\\";
  InitCharacterTables();
  InstallAlertSink(&PrintAlert);
  if (InitWindowsHandles() != 0 || InitDirectoryTable() != 0) return 1;
  Peers peers;
  peers.data = root + "data\\";
  peers.program = root + "prog\\";
  RemoveBenchTree(root);
  CreateDirectoryA(root.c_str(), nullptr);
  CreateDirectoryA(peers.data.c_str(), nullptr);
  if (GetIDFromDirectory(&peers.dataDir, peers.data.c_str(), 1) != 1) return 1;
  peers.volume = GetPathVolume(peers.data.c_str());
  peers.unixData = UnixPathOf(peers.data);
  bool withPeers = !(argc > 3 && strcmp(argv[3], "--no-peers") == 0);
  peers.ogr = withPeers && !peers.unixData.empty() && HavePeerProgram(peers.unixData, peers.data, "ogr2ogr");
  peers.sqlite = withPeers && !peers.unixData.empty() && HavePeerProgram(peers.unixData, peers.data, "sqlite3");
  if (!peers.ogr) printf("ogr2ogr not found: its columns stay empty (bench/import_speed.sh installs gdal-bin)\n");
  if (!peers.sqlite) printf("sqlite3 not found: its column stays empty (bench/import_speed.sh installs sqlite3)\n");
  const char* only = argc > 4 ? argv[4] : "";
  auto wanted = [only](const char* part) { return !only[0] || strcmp(only, part) == 0; };
  PrintHeader();
  for (i32 n = 1000; n <= largest; n *= 10) {
    if ((wanted("points") && !RunPoints(peers, n)) || (wanted("polygons") && !RunPolygons(peers, n))) {
      fprintf(stderr, "import of %ld objects failed\n", (long)n);
      return 1;
    }
  }
  for (i32 n = 1000; n <= largest && wanted("create"); n *= 10) {
    if (!RunCreate(peers, n, 1000)) {
      fprintf(stderr, "CreateObject of %ld objects failed\n", (long)n);
      return 1;
    }
  }
  CloseBufferedFiles();
  DisposeMapTables();
  DisposeLayerTables();
  RemoveBenchTree(root);
  return 0;
}

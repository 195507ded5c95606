// Imports Simple Point texts, GENERATE point sets and GENERATE sets of
// 20-vertex polygons of 1,000, 10,000 and 100,000 objects into a fresh
// program folder, and creates as many points through CreateObject in one
// batch, printing the time per object of each beside the peers on the same
// data in the same run: ogr2ogr into a GeoPackage and into a shapefile
// (from CSV or GeoJSON) and sqlite3 inserting the rows in one transaction
// through its C API with one prepared statement (bench/peers/sqlite_peer.c,
// named by VELDRAN_SQLITE_PEER; without it the sqlite3 shell reading the
// SQL). Our figures leave out Wine's start, so the peers' leave out theirs:
// ogr2ogr's and the shell's are their time less that of the same command on
// one object, and the C API's is timed inside its process. The machine's
// load is printed with every line; run it through bench/import_speed.sh,
// which installs and builds the peers when missing. Usage:
//   import_speed [largest N (default 100000)] [scratch folder (default the temp folder)] [--no-peers]
//                [points|polygons|create|kinds]
// (--no-peers leaves the peers out, and a last word keeps only that part,
// for profiling the program alone.) Each of our imports is the median of
// VELDRAN_IMPORT_ROUNDS imports (3 unless set), each into a fresh folder.
// With VELDRAN_IMPORT_KEEP naming a folder, the texts carry their objects'
// IDs and the program's clock is held, so that two builds make the same
// bytes; each import's program folder is kept there, named for its file
// and count, for comparing with cmp, and a QIE text of every kind the
// import stores is imported too at 1,000 and 10,000 objects.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "bench_map_objects.h"
#include "bench_peers.h"
#include "bench_program_folder.h"
#include "exchange/import/import_driver.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_list.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/memory.h"
#include "toolbox/text/program_time.h"

namespace {

constexpr int kPolygonVertices = 20;  // the last one closes the ring

struct BenchOptions {
  int rounds = 3;
  std::string keep;  // where the program folders are kept, "" for none
};
BenchOptions gOptions;

// The ID column of object k when the imports are kept, else "".
std::string IDColumn(i32 k, const char* separator) {
  if (gOptions.keep.empty()) return "";
  char id[32];
  snprintf(id, sizeof id, "%s0BE0C4A1%08lX", separator, (unsigned long)(k + 1));
  return id;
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

// The same objects as the program's texts (Simple Point for points only, a
// GENERATE set), the peers' own text (CSV for points, GeoJSON for polygons)
// and SQL.
struct ImportTexts {
  std::string simple, genTxt, genDat, peer, sql, tsv;
};

// Appends the text printf makes of the format and the values.
void AddText(std::string* text, const char* format, ...) {
  char line[1024];
  va_list values;
  va_start(values, format);
  vsnprintf(line, sizeof line, format, values);
  va_end(values);
  *text += line;
}

// The texts begun: the SQL table of the columns in one transaction, and
// the peers' text with its opening.
ImportTexts StartTexts(const char* table, const char* peerOpening) {
  ImportTexts t;
  t.peer = peerOpening;
  t.sql = std::string("CREATE TABLE ") + table + ";\nBEGIN;\n";
  return t;
}

// Object k at (lon, lat) in the GENERATE set: its ID line and its line of
// attributes, named name_k on the layer in the map Bench.
void AddGenerateObject(ImportTexts* t, i32 k, double lon, double lat, const char* name, const char* layer) {
  AddText(&t->genTxt, "%ld %.6f %.6f\r\n", (long)(k + 1), lon, lat);
  AddText(&t->genDat, "%ld %s_%ld %s Bench%s\r\n", (long)(k + 1), name, (long)k, layer, IDColumn(k, " ").c_str());
}

// The texts ended: the GENERATE set's last END, the peers' text's closing
// and the SQL commit.
void EndTexts(ImportTexts* t, const char* peerClosing) {
  t->genTxt += "END\r\n";
  t->peer += peerClosing;
  t->sql += "COMMIT;\n";
}

// The points of the grid.
ImportTexts MakePoints(i32 n) {
  ImportTexts t = StartTexts("points (id INTEGER PRIMARY KEY, name TEXT, lon REAL, lat REAL)", "lon,lat,name\n");
  for (i32 k = 0; k < n; ++k) {
    double lon, lat;
    PointAt(k, &lon, &lat);
    // The columns after the map are the symbol and the colour (0: the layer's) and the ID.
    AddText(&t.simple, "%.6f\t%.6f\tPoint %ld\tPlaces\tBench%s\r\n", lon, lat, (long)k,
            gOptions.keep.empty() ? "" : ("\t0\t0" + IDColumn(k, "\t")).c_str());
    AddGenerateObject(&t, k, lon, lat, "Point", "Places");
    AddText(&t.peer, "%.6f,%.6f,Point %ld\n", lon, lat, (long)k);
    AddText(&t.sql, "INSERT INTO points (name, lon, lat) VALUES ('Point %ld', %.6f, %.6f);\n", (long)k, lon, lat);
  }
  EndTexts(&t, "");
  return t;
}

// Rings of kPolygonVertices vertices around the points; SQL holds each ring as text.
ImportTexts MakePolygons(i32 n) {
  ImportTexts t = StartTexts("polygons (id INTEGER PRIMARY KEY, name TEXT, ring TEXT)",
                             "{\"type\":\"FeatureCollection\",\"features\":[\n");
  for (i32 k = 0; k < n; ++k) {
    double lon, lat;
    PointAt(k, &lon, &lat);
    AddGenerateObject(&t, k, lon, lat, "Lot", "Lots");
    AddText(&t.peer,
            "%s{\"type\":\"Feature\",\"properties\":{\"name\":\"Lot %ld\"},"
            "\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[",
            k ? ",\n" : "", (long)k);
    AddText(&t.sql, "INSERT INTO polygons (name, ring) VALUES ('Lot %ld', '", (long)k);
    AddText(&t.tsv, "Lot %ld\t", (long)k);
    for (int v = 0; v < kPolygonVertices; ++v) {
      VertexAt(k, v, &lon, &lat);
      AddText(&t.genTxt, "%.6f %.6f\r\n", lon, lat);
      AddText(&t.peer, "%s[%.6f,%.6f]", v ? "," : "", lon, lat);
      AddText(&t.sql, "%s%.6f %.6f", v ? "," : "", lon, lat);
      AddText(&t.tsv, "%s%.6f %.6f", v ? "," : "", lon, lat);
    }
    t.genTxt += "END\r\n";
    t.peer += "]]}}";
    t.sql += "');\n";
    t.tsv += "\n";
  }
  EndTexts(&t, "\n]}\n");
  return t;
}

// A QIE text of n objects cycling through every kind the import stores
// (points, polylines with vertex attributes, two-part polygons, rects,
// circles, texts, pictures and aliases of the rects before them), with
// their IDs: for comparing the bytes two builds make.
std::string MakeEveryKind(i32 n) {
  std::string t;
  const char* head = "\"OWNR\" \"IMPT\" \"00000\" \"03/15/97\" 2\r\n";
  for (i32 k = 0; k < n; ++k) {
    double lon, lat;
    PointAt(k, &lon, &lat);
    char id[24], target[24];
    snprintf(id, sizeof id, "0BE0C4A1%08lX", (unsigned long)(k + 1));
    snprintf(target, sizeof target, "0BE0C4A1%08lX", (unsigned long)(k / 8 * 8 + 4));
    const char* layer = k % 2 ? "Lots" : "Places";
    switch (k % 8) {
      case 0:
        AddText(&t, "%s\"\" \"Point %ld\" 0 \"%s\" \"Bench\" POINT \"%s\" 0 \"X00\" 0 ONLY 0\r\n"
                "BLUE 1 LANDMARK %.6f %.6f\r\n\r\n", head, (long)k, layer, id, lon, lat);
        break;
      case 1:
        AddText(&t, "%s\"\" \"Road %ld\" 0 \"%s\" \"Bench\" POLYLINE \"%s\" 1000000 \"A41\" 7 ONLY 0\r\n"
                "BLACK 1 TWOPOINT WHITE { { FROM %.6f %.6f { TLID %ld } { CFCC \"A41\" } } "
                "{ TO %.6f %.6f { INVIS 1 } } { TO %.6f %.6f { SAL 100 } { EAR 298 } } }\r\n\r\n",
                head, (long)k, layer, id, lon, lat, (long)k, lon + 0.0002, lat + 0.0001, lon + 0.0004, lat);
        break;
      case 2:
        AddText(&t, "%s\"N\" \"Lakes %ld\" 0 \"%s\" \"Bench\" POLYGON \"%s\" 24000 \"H11\" 42 ETC 0\r\n"
                "BLUE 2 BLACK HORIZSTRIPES { { FROM %.6f %.6f } { TO %.6f %.6f } { TO %.6f %.6f } "
                "{ FROM %.6f %.6f } { TO %.6f %.6f } { TO %.6f %.6f } }\r\n\r\n",
                head, (long)k, layer, id, lon, lat, lon + 0.0001, lat, lon, lat + 0.0001, lon + 0.0003, lat,
                lon + 0.0004, lat, lon + 0.0003, lat + 0.0001);
        break;
      case 3:
        AddText(&t, "%s\"\" \"Pond %ld\" 0 \"%s\" \"Bench\" CIRCLE \"%s\" 0 \"X00\" 0 ONLY 0\r\n"
                "R10G20B30 3 DOTS UPSTRIPES %.6f %.6f %.6f %.6f\r\n\r\n",
                head, (long)k, layer, id, lon, lat, lon + 0.0003, lat + 0.0002);
        break;
      case 4:
        AddText(&t, "%s\"\" \"Lot %ld\" 1 \"%s\" \"Bench\" RECT \"%s\" 0 \"X00\" 0 ONLY 0\r\n"
                "GREEN 2 DASHES VERTSTRIPES %.6f %.6f %.6f %.6f\r\n\r\n",
                head, (long)k, layer, id, lon, lat, lon + 0.0005, lat + 0.00025);
        break;
      case 5:
        AddText(&t, "%s\"\" \"Label %ld\" 0 \"%s\" \"Bench\" TEXT \"%s\" 0 \"X00\" 0 ONLY 50992158\r\n"
                "YELLOW YES 3 1 \"Hello %ld\" %.6f %.6f %.6f %.6f\r\n\r\n",
                head, (long)k, layer, id, (long)k, lon, lat, lon + 0.001, lat + 0.001);
        break;
      case 6:
        AddText(&t, "%s\"\" \"Photo %ld\" 0 \"%s\" \"Bench\" PICTURE \"%s\" 0 \"X00\" 0 ONLY 0\r\n"
                "NO \"pier.bmp\" %.6f %.6f %.6f %.6f\r\n\r\n",
                head, (long)k, layer, id, lon, lat, lon + 0.001, lat + 0.001);
        break;
      default:
        // The alias goes with the rect four objects before it, on its layer.
        AddText(&t, "%s\"\" \"Alias %ld\" 0 \"Places\" \"Bench\" ALIAS \"%s\" 0 \"X00\" 0 ONLY 0\r\n"
                "\"%s\"\r\n\r\n", head, (long)k, id, target);
        break;
    }
  }
  return t;
}

// A fresh program folder with the unlocked layers Places and Lots.
bool Prepare(const std::string& folder, DirRef* dir) {
  return StartFreshBenchFolder(folder, dir) && AddBenchLayer("Lots") >= 0 && AddBenchLayer("Places") >= 0;
}

// The data files and the peers' outputs live in one folder; the program
// folder beside it is made afresh for every run.
struct Peers {
  std::string data, unixData, program;
  VolumeIndex volume = 0;
  DirRef dataDir = kNoDirRef;
  bool ogr = false, sqlite = false;
  std::string sqliteC;  // the Unix path of the C API peer, or ""
};

void PrintHeader() {
  printf("%-26s %7s %10s %10s %10s %10s %10s %7s %7s  %s\n", "us/object", "n", "VELDRAN", "less one", "ogr->GPKG",
         "ogr->SHP", "sqlite3", "x GPKG", "x GPKG-1", "load");
}

// ours1: our import of the same kind of text holding one object, or -1.
// "less one" is ours less it, measured as the peers are (their time less
// the same command on one object): what is left is what the objects cost,
// without the import's own start and end (the map and layer file made, the
// state saved).
void PrintLine(const char* what, i32 n, double ours, double gpkg, double shp, double sql, double ours1 = -1) {
  auto cell = [n](double s) {
    static char text[5][16];
    static int k = 0;
    char* t = text[k++ % 5];
    if (s < 0)
      snprintf(t, 16, "%10s", "-");
    else
      snprintf(t, 16, "%10.1f", 1e6 * s / n);
    return t;
  };
  double less = ours >= 0 && ours1 >= 0 ? (ours > ours1 ? ours - ours1 : 0) : -1;
  char ratio[16] = "      -", ratio1[16] = "      -";
  if (ours >= 0 && gpkg > 0) snprintf(ratio, sizeof ratio, "%7.1f", ours / gpkg);
  if (less >= 0 && gpkg > 0) snprintf(ratio1, sizeof ratio1, "%7.1f", less / gpkg);
  printf("%-26s %7ld %s %s %s %s %s %s %s  %s\n", what, (long)n, cell(ours), cell(less), cell(gpkg), cell(shp),
         cell(sql), ratio, ratio1, MachineLoad().c_str());
  fflush(stdout);
}

// The .FLD of a GENERATE set.
const char* GenerateFields() { return gOptions.keep.empty() ? "INDEX NAME LAYER MAP" : "INDEX NAME LAYER MAP ID"; }

// Imports the data file of n objects into a fresh program folder: the
// median of the rounds, or one import kept.
double ImportSeconds(const Peers& peers, const char* name, i32 n) {
  int rounds = gOptions.keep.empty() ? std::max(gOptions.rounds, 1) : 1;
  std::vector<double> seconds((size_t)rounds);
  for (int k = 0; k < rounds; ++k) {
    std::string folder = peers.program;
    if (!gOptions.keep.empty()) folder = gOptions.keep + name + "_" + std::to_string(n) + "\\";
    DirRef dir;
    if (!Prepare(folder, &dir)) return -1;
    double start = BenchSeconds();
    if (ImportFile(peers.volume, peers.dataDir, name, nullptr) != 0) return -1;
    seconds[k] = BenchSeconds() - start;
  }
  std::sort(seconds.begin(), seconds.end());
  return seconds[(size_t)rounds / 2];
}

double Peer(const Peers& peers, bool have, const std::string& command) {
  if (!have) return -1;
  return TimeShellCommand(peers.unixData, peers.data, command);
}

// The peer's seconds for the command less those for the same command on
// one object: its process start-up and library loading left out, as Wine's
// start is left out of ours. The median of three of each.
double PeerWork(const Peers& peers, bool have, const std::string& command, const std::string& onOne) {
  if (!have) return -1;
  double all[3], one[3];
  for (int k = 0; k < 3; ++k) {
    all[k] = Peer(peers, have, command);
    one[k] = Peer(peers, have, onOne);
    if (all[k] < 0 || one[k] < 0) return -1;
  }
  std::sort(all, all + 3);
  std::sort(one, one + 3);
  return all[1] > one[1] ? all[1] - one[1] : 0;
}

// sqlite3's one-transaction insert: the C API peer's own time when it is
// there, else the shell's less its time on one row.
double SqliteInsert(const Peers& peers, const char* mode, const char* cInput, const char* sql, const char* sqlOne) {
  if (!peers.sqliteC.empty()) {
    double best = -1;
    for (int k = 0; k < 3; ++k) {
      std::string out = peers.data + "sqlite_out.txt";
      DeleteFileA(out.c_str());
      if (Peer(peers, true, "'" + peers.sqliteC + "' " + mode + " c.db " + cInput + " > sqlite_out.txt") < 0) return -1;
      double rows = 0, seconds = -1;
      if (sscanf(FirstLineOf(out).c_str(), "SQLITEC insert %lf %lf", &rows, &seconds) != 2) return -1;
      if (best < 0 || seconds < best) best = seconds;
    }
    return best;
  }
  return PeerWork(peers, peers.sqlite, std::string("rm -f p.db && sqlite3 p.db < ") + sql,
                  std::string("rm -f p.db && sqlite3 p.db < ") + sqlOne);
}

bool RunPoints(const Peers& peers, i32 n) {
  const std::string& folder = peers.data;
  ImportTexts t = MakePoints(n);
  ImportTexts one = MakePoints(1);
  if (!WriteWholeText(folder + "points.TXT", t.simple) || !WriteWholeText(folder + "PLACES.TXT", t.genTxt) ||
      !WriteWholeText(folder + "PLACES.DAT", t.genDat) ||
      !WriteWholeText(folder + "PLACES.FLD", GenerateFields()) ||
      !WriteWholeText(folder + "points.csv", t.peer) || !WriteWholeText(folder + "points.sql", t.sql) ||
      !WriteWholeText(folder + "point1.csv", one.peer) || !WriteWholeText(folder + "point1.sql", one.sql) ||
      !WriteWholeText(folder + "point1.TXT", one.simple) || !WriteWholeText(folder + "PLACE1.TXT", one.genTxt) ||
      !WriteWholeText(folder + "PLACE1.DAT", one.genDat) || !WriteWholeText(folder + "PLACE1.FLD", GenerateFields()))
    return false;
  const std::string csvOptions = " -oo X_POSSIBLE_NAMES=lon -oo Y_POSSIBLE_NAMES=lat -a_srs EPSG:4326";
  double ours = ImportSeconds(peers, "points.TXT", n);
  double gpkg = PeerWork(peers, peers.ogr, "rm -f p.gpkg && ogr2ogr -f GPKG p.gpkg points.csv" + csvOptions,
                         "rm -f p.gpkg && ogr2ogr -f GPKG p.gpkg point1.csv" + csvOptions);
  double shp = PeerWork(peers, peers.ogr, "rm -rf pshp && ogr2ogr -f 'ESRI Shapefile' pshp points.csv" + csvOptions,
                        "rm -rf pshp && ogr2ogr -f 'ESRI Shapefile' pshp point1.csv" + csvOptions);
  double sql = SqliteInsert(peers, "insert-points", "points.csv", "points.sql", "point1.sql");
  PrintLine("import points Simple Point", n, ours, gpkg, shp, sql, ImportSeconds(peers, "point1.TXT", 1));
  ours = ImportSeconds(peers, "PLACES.TXT", n);
  PrintLine("import points GENERATE", n, ours, gpkg, shp, sql, ImportSeconds(peers, "PLACE1.TXT", 1));
  return ours >= 0;
}

// Every kind in one QIE text, with IDs: timed alone, and kept for comparing.
bool RunEveryKind(const Peers& peers, i32 n) {
  if (!WriteWholeText(peers.data + "kinds.QIE", MakeEveryKind(n))) return false;
  double ours = ImportSeconds(peers, "kinds.QIE", n);
  PrintLine("import QIE, every kind", n, ours, -1, -1, -1);
  return ours >= 0;
}

bool RunPolygons(const Peers& peers, i32 n) {
  const std::string& folder = peers.data;
  ImportTexts t = MakePolygons(n), one = MakePolygons(1);
  if (!WriteWholeText(folder + "LOTS.TXT", t.genTxt) || !WriteWholeText(folder + "LOTS.DAT", t.genDat) ||
      !WriteWholeText(folder + "LOTS.FLD", GenerateFields()) || !WriteWholeText(folder + "lots.json", t.peer) ||
      !WriteWholeText(folder + "lots.sql", t.sql) || !WriteWholeText(folder + "lots.tsv", t.tsv) ||
      !WriteWholeText(folder + "lot1.json", one.peer) || !WriteWholeText(folder + "lot1.sql", one.sql) ||
      !WriteWholeText(folder + "LOT1.TXT", one.genTxt) || !WriteWholeText(folder + "LOT1.DAT", one.genDat) ||
      !WriteWholeText(folder + "LOT1.FLD", GenerateFields()))
    return false;
  double ours = ImportSeconds(peers, "LOTS.TXT", n);
  double gpkg = PeerWork(peers, peers.ogr, "rm -f l.gpkg && ogr2ogr -f GPKG l.gpkg lots.json",
                         "rm -f l.gpkg && ogr2ogr -f GPKG l.gpkg lot1.json");
  double shp = PeerWork(peers, peers.ogr, "rm -rf lshp && ogr2ogr -f 'ESRI Shapefile' lshp lots.json",
                        "rm -rf lshp && ogr2ogr -f 'ESRI Shapefile' lshp lot1.json");
  double sql = SqliteInsert(peers, "insert-rings", "lots.tsv", "lots.sql", "lot1.sql");
  char what[64];
  snprintf(what, sizeof what, "import %d-vertex polygons", kPolygonVertices);
  PrintLine(what, n, ours, gpkg, shp, sql, ImportSeconds(peers, "LOT1.TXT", 1));
  return ours >= 0;
}

// n points through CreateObject, inside one batch or each on its own.
double CreatePoints(const std::string& folder, i32 n, bool batch) {
  DirRef dir;
  if (!Prepare(folder, &dir)) return -1;
  i32 mapIndex = CreateBenchMap("Bench", "BENCH"), position = -1;
  if (mapIndex < 0) return -1;
  i32 layerID = LayerAt(LayerNameToIndex("Places"))->layerID;
  ObjectParams p = BenchObjectParams(MapAt(mapIndex)->mapID, layerID, kObjectPoint, "Point", &position);
  double start = BenchSeconds();
  if (batch) BeginLayerFileBatch();
  i32 err = 0;
  for (i32 k = 0; k < n && !err; ++k) err = CreateBenchPoint(&p, BenchGridPoint(k, 1000, 1000));
  if (batch && EndLayerFileBatch() != 0) err = kFailed;
  if (!err) err = FlushBufferedFiles();
  double seconds = BenchSeconds() - start;
  SetExtendMapWarned(0);
  return err ? -1 : seconds;
}

bool RunCreate(const Peers& peers, i32 n, i32 oneByOneLargest) {
  ImportTexts t = MakePoints(n), one = MakePoints(1);
  if (!WriteWholeText(peers.data + "points.sql", t.sql) || !WriteWholeText(peers.data + "points.csv", t.peer) ||
      !WriteWholeText(peers.data + "point1.sql", one.sql))
    return false;
  double sql = SqliteInsert(peers, "insert-points", "points.csv", "points.sql", "point1.sql");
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
  // An empty scratch argument (to reach the later ones) is the temp folder.
  std::string root = (argc > 2 && argv[2][0] ? BenchFolderPath(argv[2]) : BenchTempFolder()) + "vldimport\\";
  InstallAlertSink(&PrintBenchAlert);
  const char* rounds = getenv("VELDRAN_IMPORT_ROUNDS");
  if (rounds && atoi(rounds) > 0) gOptions.rounds = atoi(rounds);
  const char* keep = getenv("VELDRAN_IMPORT_KEEP");
  if (keep && keep[0]) {
    gOptions.keep = BenchFolderPath(keep);
    CreateDirectoryA(gOptions.keep.c_str(), nullptr);
    HoldProgramTime(0xD0000000u);
  }
  if (!StartBenchTables()) return 1;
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
  const char* sqliteC = getenv("VELDRAN_SQLITE_PEER");
  if (withPeers && sqliteC && sqliteC[0]) peers.sqliteC = sqliteC;
  printf("peers without their start-up; sqlite3 %s\n",
         peers.sqliteC.empty() ? "through its shell" : "through its C API, one prepared statement");
  const char* only = argc > 4 ? argv[4] : "";
  auto wanted = [only](const char* part) { return !only[0] || strcmp(only, part) == 0; };
  PrintHeader();
  for (i32 n = 1000; n <= largest; n *= 10) {
    if ((wanted("points") && !RunPoints(peers, n)) || (wanted("polygons") && !RunPolygons(peers, n)) ||
        (wanted("kinds") && !gOptions.keep.empty() && n <= 10000 && !RunEveryKind(peers, n))) {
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
  CloseBenchFolder();
  RemoveBenchTree(root);
  return 0;
}

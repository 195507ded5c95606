/* The sqlite3 peer of the benchmarks through its C API, timed inside the
 * process so that its start-up is left out, as the program's own figures
 * leave out Wine's. Built natively by the bench scripts (never by the test
 * build): cc -O2 bench/peers/sqlite_peer.c -lsqlite3.
 *
 *   sqlite_peer search DB PREFIX REPS
 *     The prefix search on table t(name COLLATE NOCASE) with its index, the
 *     statement prepared once and run REPS times, every row's rowid and name
 *     copied out as the program's search copies its rows. Prints
 *     "SQLITEC search PREFIX median_ms rows".
 *   sqlite_peer insert-points DB CSV
 *     Reads lines "lon,lat,name" (after a header line) and inserts them into
 *     points(id, name, lon, lat) with one prepared statement in one
 *     transaction. Prints "SQLITEC insert rows seconds".
 *   sqlite_peer insert-rings DB TSV
 *     Reads lines "name<TAB>ring text" and inserts them into rings(id, name,
 *     ring) the same way.
 */
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

static int CompareDoubles(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

struct Row {
  sqlite3_int64 id;
  char name[64];
};

static int Search(const char* path, const char* prefix, int reps) {
  sqlite3* db;
  if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK) return 1;
  char* sql = sqlite3_mprintf("SELECT rowid, name FROM t WHERE name LIKE '%q%%'", prefix);
  sqlite3_stmt* st;
  if (sqlite3_prepare_v2(db, sql, -1, &st, NULL) != SQLITE_OK) {
    fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    return 1;
  }
  sqlite3_free(sql);
  size_t room = 1024, rows = 0;
  struct Row* out = malloc(room * sizeof *out);
  double* runs = malloc((size_t)reps * sizeof *runs);
  /* One run first, as the program's figure is a later search. */
  for (int r = -1; r < reps; ++r) {
    double start = Now();
    rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      if (rows == room) out = realloc(out, (room *= 2) * sizeof *out);
      out[rows].id = sqlite3_column_int64(st, 0);
      const unsigned char* name = sqlite3_column_text(st, 1);
      snprintf(out[rows].name, sizeof out[rows].name, "%s", name ? (const char*)name : "");
      ++rows;
    }
    sqlite3_reset(st);
    if (r >= 0) runs[r] = (Now() - start) * 1000;
  }
  qsort(runs, (size_t)reps, sizeof *runs, CompareDoubles);
  printf("SQLITEC search %s %.4f %zu\n", prefix, runs[reps / 2], rows);
  sqlite3_finalize(st);
  sqlite3_close(db);
  free(out);
  free(runs);
  return 0;
}

static int Insert(const char* path, const char* input, int rings) {
  double start = Now();
  FILE* in = fopen(input, "r");
  if (!in) return 1;
  remove(path);
  sqlite3* db;
  if (sqlite3_open(path, &db) != SQLITE_OK) return 1;
  const char* create = rings ? "CREATE TABLE rings (id INTEGER PRIMARY KEY, name TEXT, ring TEXT)"
                             : "CREATE TABLE points (id INTEGER PRIMARY KEY, name TEXT, lon REAL, lat REAL)";
  const char* insert = rings ? "INSERT INTO rings (name, ring) VALUES (?1, ?2)"
                             : "INSERT INTO points (name, lon, lat) VALUES (?1, ?2, ?3)";
  sqlite3_stmt* st;
  if (sqlite3_exec(db, create, NULL, NULL, NULL) != SQLITE_OK || sqlite3_exec(db, "BEGIN", NULL, NULL, NULL) ||
      sqlite3_prepare_v2(db, insert, -1, &st, NULL) != SQLITE_OK) {
    fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    return 1;
  }
  static char line[65536];
  long rows = 0;
  if (!rings && !fgets(line, sizeof line, in)) return 1; /* the CSV's header */
  while (fgets(line, sizeof line, in)) {
    line[strcspn(line, "\r\n")] = 0;
    if (rings) {
      char* tab = strchr(line, '\t');
      if (!tab) continue;
      *tab = 0;
      sqlite3_bind_text(st, 1, line, -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 2, tab + 1, -1, SQLITE_STATIC);
    } else {
      char* end;
      double lon = strtod(line, &end);
      if (*end != ',') continue;
      double lat = strtod(end + 1, &end);
      if (*end != ',') continue;
      sqlite3_bind_text(st, 1, end + 1, -1, SQLITE_STATIC);
      sqlite3_bind_double(st, 2, lon);
      sqlite3_bind_double(st, 3, lat);
    }
    if (sqlite3_step(st) != SQLITE_DONE) {
      fprintf(stderr, "%s\n", sqlite3_errmsg(db));
      return 1;
    }
    sqlite3_reset(st);
    ++rows;
  }
  sqlite3_finalize(st);
  if (sqlite3_exec(db, "COMMIT", NULL, NULL, NULL) != SQLITE_OK) return 1;
  sqlite3_close(db);
  fclose(in);
  printf("SQLITEC insert %ld %.6f\n", rows, Now() - start);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 5 && !strcmp(argv[1], "search")) return Search(argv[2], argv[3], atoi(argv[4]) > 0 ? atoi(argv[4]) : 1);
  if (argc == 4 && !strcmp(argv[1], "insert-points")) return Insert(argv[2], argv[3], 0);
  if (argc == 4 && !strcmp(argv[1], "insert-rings")) return Insert(argv[2], argv[3], 1);
  fprintf(stderr, "usage: sqlite_peer search DB PREFIX REPS | insert-points DB CSV | insert-rings DB TSV\n");
  return 2;
}

// Compaction of one large layer file: 100,000 and 1,000,000 objects (one in
// ten deleted) written in bulk through the record writers, then compacted
// (filter, external sort by spatial key, copy pass, swap, .SM2). Prints the
// time of each size and the time per n log n, which should stay flat.
//   build/x86_64/wine-run build/x86_64/bench/bench_compact.exe [sizes...]
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "bench_program_folder.h"
#include "store/compaction/compact_files.h"
#include "tests/support/layer_file_fixture.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/volumes.h"
#include "toolbox/memory/memory.h"

namespace {

// Writes the fixture in slices so that a million objects never sit in memory at once.
bool WriteFixture(const std::string& folder, int n) {
  HANDLE obj = CreateFileA((folder + "BENCH.OBJ").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  HANDLE sum = CreateFileA((folder + "BENCH.SUM").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (obj == INVALID_HANDLE_VALUE || sum == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  int32_t base = 0;
  for (int first = 0; ok && first < n; first += 50000) {
    FixtureLayerFile slice;
    for (int k = first; k < n && k < first + 50000; ++k) {
      FixtureObject o;
      o.id = ObjectID{0x60000000u, (uint32_t)k};
      o.rect = FixtureRect(k, n);
      o.name = "Feature " + std::to_string(k);
      o.deleted = k % 10 == 0;
      slice.Add(o);
    }
    // Positions in the slice start at 0: shift them by what came before.
    for (size_t at = 0; at < slice.sum.size(); at += kSummaryRecordSize) {
      int32_t p = GetBE32(slice.sum.data() + at);
      PutBE32(slice.sum.data() + at, p < 0 ? ~(~p + base) : p + base);
    }
    DWORD done = 0;
    ok = WriteFile(obj, slice.obj.data(), (DWORD)slice.obj.size(), &done, nullptr) &&
         WriteFile(sum, slice.sum.data(), (DWORD)slice.sum.size(), &done, nullptr);
    base += (int32_t)slice.obj.size();
  }
  CloseHandle(obj);
  CloseHandle(sum);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (!StartBenchTables()) return 1;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {100000, 1000000};
  std::string folder = BenchTempFolder() + "vbench_compact\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  DirRef dir = kNoDirRef;
  if (!GetIDFromDirectory(&dir, folder.c_str(), 1)) return 1;
  VolumeIndex volume = GetPathVolume(folder.c_str());
  std::printf("%12s %12s %12s %16s\n", "objects", "write s", "compact s", "us per n log2 n");
  for (int n : sizes) {
    double t0 = BenchSeconds();
    if (!WriteFixture(folder, n)) return 1;
    double t1 = BenchSeconds();
    i32 status = CompactLayerFileSet(volume, dir, "BENCH", nullptr);
    double t2 = BenchSeconds();
    if (status != 0) {
      std::printf("compaction of %d objects failed: %ld\n", n, (long)status);
      return 1;
    }
    std::printf("%12d %12.2f %12.2f %16.4f\n", n, t1 - t0, t2 - t1, (t2 - t1) * 1e6 / (n * std::log2((double)n)));
    std::fflush(stdout);
  }
  for (const char* ext : {"OBJ", "SUM", "SM2"}) DeleteFileA((folder + "BENCH." + ext).c_str());
  RemoveDirectoryA(folder.c_str());
  DisposeDirectoryTable();
  return 0;
}

// Map folders of one "Roads" layer file, written as another program or an
// earlier session left them: the fixture of the tests that stop a writer
// half-way and start again.
#pragma once

#include <cstdint>
#include <string>

#include "support/layer_file_fixture.h"
#include "support/map_tree.h"

class RoadsMapTest : public MapTreeTest {
 protected:
  // A map folder ("MAPA\\") named map with n roads scattered over a grid of
  // grid points; every seventh from the sixth is deleted, for a compaction
  // to drop.
  void WriteRoads(const std::string& folder, const std::string& map, int n, int grid) {
    MakeFolder(folder.substr(0, folder.size() - 1));
    WriteFile(folder + "NAME.MAP", NameDotMapBytes(map));
    FixtureLayerFile file;
    int live = 0;
    for (int k = 0; k < n; ++k) {
      FixtureObject o;
      o.id = ObjectID{0x5C000000u, (uint32_t)k};
      o.rect = FixtureRect(k, grid);
      o.name = "Road";
      o.deleted = k % 7 == 5;
      live += o.deleted ? 0 : 1;
      file.Add(o);
    }
    ASSERT_TRUE(file.Write(PathOf(folder), "ROADS"));
    WriteFile(folder + "ROADS.LYR", LyrBytes("Roads", WorldWRect, live));
  }
};

/*
 * Each test lays out a few streets in the fixture's maps and runs the intersection search through
 * Found, which sets the source, calls ISearch and returns the listed rows as a set of map, layer
 * and position. Because the found list outlives a call, the tests also pin down when it is reused
 * and when layer files are read again. One test needs no maps: it checks the sorted-vertex lookup
 * against a plain double loop. The last two follow a result on to PendingShowList, where queued
 * objects, focus point and zoom can be read.
 */
#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "exchange/intersections/intersection_search.h"
#include "exchange/intersections/intersections_dialog.h"
#include "exchange/intersections/show_found.h"
#include "exchange/intersections/vertex_match.h"
#include "exchange/isearch_object.h"
#include "exchange/search/show_on_map.h"
#include "intersections_fixture.h"
#include "store/edits/object_create.h"
#include "geometry/proximity.h"
#include "store/records/aliases.h"
#include "store/records/object_copy.h"
#include "store/records/object_types.h"

namespace {

typedef IntersectionsTest Intersections;

// Shapes are written as small offsets from this point, so two objects share a vertex exactly when
// both offsets agree.
constexpr i32 X0 = 100000000, Y0 = 50000000;

TEST_F(Intersections, SharedVerticesOnlyAndLayersOfTheSourcesName) {
  AlertScript script;
  ObjectRef main = Line(alpha_, roads_, "Main St", {{X0, Y0}, {X0 + 1000, Y0}, {X0 + 2000, Y0}});
  // Passes through X0 + 500, Y0, which lies on Main St but is a vertex of neither line.
  ObjectRef crossing = Line(alpha_, roads_, "Cross St", {{X0 + 500, Y0 - 500}, {X0 + 500, Y0 + 500}});
  ObjectRef endNode = Line(alpha_, roads_, "End St", {{X0 + 2000, Y0}, {X0 + 3000, Y0 + 800}});
  // Starts at Main St's middle vertex and sits on the other map, so the match depends neither on
  // line ends nor on a common map.
  ObjectRef tee = Line(beta_, county_, "Tee Rd", {{X0 + 1000, Y0}, {X0 + 1000, Y0 + 900}});
  ObjectRef corner =
      Line(alpha_, places_, "Park", {{X0 - 800, Y0 - 800}, {X0, Y0 - 800}, {X0, Y0}, {X0 - 800, Y0}}, kObjectPolygon);
  ObjectRef distant = Line(alpha_, roads_, "Far St", {{X0 + 9000, Y0 + 9000}, {X0 + 9500, Y0 + 9000}});

  struct Case {
    i16 allLayers;
    std::set<Triple> rows;
  } cases[] = {
      {0, {T(endNode), T(tee)}},             // "Roads (County)" is a Roads layer; the crossing shares no vertex
      {1, {T(endNode), T(tee), T(corner)}},  // the polygon touching at a corner, on Places
  };
  for (const Case& c : cases) {
    SetIntersectAllLayers(c.allLayers);
    EXPECT_EQ(Found(main), c.rows) << "all layers " << c.allLayers;
    EXPECT_EQ(IntersectionsIncomplete, 0);
  }
  // The flag is still 1 from the last case, so these empty results hold for all layers, not just
  // Roads.
  EXPECT_EQ(Found(crossing), std::set<Triple>{}) << "crossing without a shared vertex";
  EXPECT_EQ(Found(distant), std::set<Triple>{});
}

TEST_F(Intersections, CandidateWithTwoAliasesAddsAliasRowsAndTheCountSaysSo) {
  AlertScript script;
  ObjectRef main = Line(alpha_, roads_, "Main St", {{X0, Y0}, {X0 + 1000, Y0}});
  ObjectRef oak = Line(alpha_, roads_, "Oak Ave", {{X0 + 1000, Y0}, {X0 + 1000, Y0 + 700}});
  i32 a1 = MakeAlias(oak, "Route 9");
  i32 a2 = MakeAlias(oak, "Old Oak");
  // An alias row carries its object's map and layer with the alias's own position. The set would
  // swallow a row listed twice, so the counts are checked as well.
  EXPECT_EQ(Found(main), (std::set<Triple>{T(oak), Triple(alpha_, roads_, a1), Triple(alpha_, roads_, a2)}));
  i32 objects = 0, aliases = 0;
  CountIntersectionRows(&objects, &aliases);
  EXPECT_EQ(objects, 1);
  EXPECT_EQ(aliases, 2);
  char text[300];
  IntersectionCountText(objects, aliases, text, sizeof text);
  EXPECT_STREQ(text, "1        { plus 2 aliases }");
  // The wording follows the alias count: one alias takes no "s", and with none the braces
  // disappear altogether.
  IntersectionCountText(3, 1, text, sizeof text);
  EXPECT_STREQ(text, "3        { plus 1 alias }");
  IntersectionCountText(4, 0, text, sizeof text);
  EXPECT_STREQ(text, "4");
}

TEST_F(Intersections, CompleteListIsReusedUntilSomethingCouldHaveChangedIt) {
  AlertScript script;
  ObjectRef main = Line(alpha_, roads_, "Main St", {{X0, Y0}, {X0 + 1000, Y0}});
  ObjectRef oak = Line(alpha_, roads_, "Oak Ave", {{X0 + 1000, Y0}, {X0 + 1000, Y0 + 700}});
  EXPECT_EQ(Found(main).size(), 1u);
  i32 searched = SearchMessages(script);
  // Had the first search read nothing, the equality below would hold as 0 == 0 and prove nothing
  // about reuse.
  EXPECT_GT(searched, 0);
  EXPECT_EQ(Found(main).size(), 1u);
  EXPECT_EQ(SearchMessages(script), searched) << "a second opening reads no layer file";

  // The other flag searches again.
  SetIntersectAllLayers(1);
  Found(main);
  EXPECT_GT(SearchMessages(script), searched);
  // The baseline is taken anew after each search, so every comparison measures only the reads of
  // the step that follows it.
  searched = SearchMessages(script);
  Found(main);
  EXPECT_EQ(SearchMessages(script), searched);

  // A stopped list is searched again.
  MarkIntersectionsIncomplete();
  Found(main);
  EXPECT_GT(SearchMessages(script), searched);
  searched = SearchMessages(script);

  // A new crossing street (written through the store) is found at the next opening.
  ObjectRef elm = Line(alpha_, roads_, "Elm St", {{X0, Y0}, {X0, Y0 - 700}});
  EXPECT_EQ(Found(main), (std::set<Triple>{T(oak), T(elm)}));
  EXPECT_GT(SearchMessages(script), searched);
  searched = SearchMessages(script);

  // The store forgets the remembered source when it recomputes bounds.
  ResetISearchObject();
  Found(main);
  EXPECT_GT(SearchMessages(script), searched);
}

TEST_F(Intersections, UnreadableLayerFileIsSkippedWithOneReportAndTheNoteShown) {
  AlertScript script;
  ObjectRef main = Line(alpha_, roads_, "Main St", {{X0, Y0}, {X0 + 1000, Y0}});
  ObjectRef oak = Line(alpha_, roads_, "Oak Ave", {{X0 + 1000, Y0}, {X0 + 1000, Y0 + 700}});
  // Shares Main St's first vertex, so it would be listed if its layer could be read; its absence
  // below shows the layer was skipped.
  Line(beta_, roads_, "Beta Rd", {{X0, Y0}, {X0, Y0 + 300}});
  // The cache is closed and restarted before the delete, so that the search has to go to the disk
  // for Beta's file.
  CloseBufferedFiles();
  InitBufferedFileCache();
  // Beta's Roads object file is gone.
  i32 mi = MapIDToIndex(beta_);
  ASSERT_GE(mi, 0);
  WIN32_FIND_DATAA fd;
  // Only the first match is used, so the test relies on that being the Roads file. cFileName has
  // no folder, hence the prefix again in the delete.
  HANDLE h = FindFirstFileA(PathOf("MAPB\\*.OBJ").c_str(), &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  FindClose(h);
  ASSERT_TRUE(DeleteFileA(PathOf(std::string("MAPB\\") + fd.cFileName).c_str()));
  size_t before = script.boxes.size();
  // Found also expects ISearch to return 0 here: a skipped layer is no failure, and only the flag
  // below tells that the list may lack rows.
  EXPECT_EQ(Found(main), std::set<Triple>{T(oak)});
  EXPECT_EQ(script.boxes.size(), before + 1) << "one report";
  EXPECT_EQ(IntersectionsIncomplete, 1);
}

// The sorted-vertex walk against every candidate vertex compared with every source vertex.
TEST(IntersectionVertexMatch, SameAnswersAsBruteForceOnRandomPolylines) {
  // A fixed seed repeats the same shapes on every run, so a reported round and candidate can be
  // reproduced.
  std::mt19937 rng(29);
  for (int round = 0; round < 300; ++round) {
    // The 13 by 13 grid is small enough for chance matches to be common, so both answers occur.
    std::uniform_int_distribution<int> coord(0, 12), len(1, 9);
    std::vector<WPoint> source((size_t)len(rng));
    for (WPoint& p : source) p = WPoint{coord(rng), coord(rng)};
    if (round % 3 == 0) source.push_back(source.front());  // repeated coordinates
    WRect sr = EmptyWRect;
    // ExtendWRect takes y before x, while WPtInWRect below takes x before y.
    for (const WPoint& p : source) ExtendWRect(p.y, p.x, &sr);
    i32 axisY = ChooseSortAxis(sr);
    std::vector<WPoint> sorted = source;
    SortVerticesOnAxis(sorted.data(), (i32)sorted.size(), axisY);
    for (int c = 0; c < 20; ++c) {
      std::vector<WPoint> cand((size_t)len(rng));
      // Candidates run from -1 to 11 against the source's 0 to 12, so some vertices fall outside
      // the source's rectangle.
      for (WPoint& p : cand) p = WPoint{coord(rng) - 1, coord(rng) - 1};
      if (c == 0) cand[0] = sorted.front();  // the ends of the sorted axis
      if (c == 1) cand[0] = sorted.back();
      WRect cr = EmptyWRect;
      for (const WPoint& p : cand) ExtendWRect(p.y, p.x, &cr);
      bool brute = false;
      for (const WPoint& p : cand)
        for (const WPoint& q : source) brute = brute || (p.x == q.x && p.y == q.y);
      bool walk = false;
      i32 f = 0, a = 0;
      // The filters run from cheap to exact: rectangles, then the stretch of sorted vertices the
      // candidate could touch, then each vertex inside the source's rectangle. One that is too
      // strict shows up as walk false where brute is true.
      if (WRectsOverlap(cr, sr) && CoarseVertexRange(sorted.data(), (i32)sorted.size(), axisY, cr, &f, &a))
        for (const WPoint& p : cand)
          walk = walk || (WPtInWRect(p.x, p.y, sr) && FindSortedVertex(sorted.data(), f, a, axisY, p));
      ASSERT_EQ(walk, brute) << "round " << round << " candidate " << c;
    }
  }
}

TEST_F(Intersections, ShowingAPairQueuesBothAndFocusesOnTheFirstSharedVertex) {
  AlertScript script;
  ObjectRef main = Line(alpha_, roads_, "Main St", {{X0, Y0}, {X0 + 1000, Y0}, {X0 + 2000, Y0}});
  // Shares two vertices with Main St but lists X0 + 2000 first, whereas Main St reaches X0 + 1000
  // first, so the focus reveals whose order counts.
  ObjectRef oak = Line(alpha_, roads_, "Oak Ave", {{X0 + 2000, Y0}, {X0 + 1000, Y0}, {X0 + 1000, Y0 + 700}});
  ASSERT_EQ(ShowIntersectionOnMap(main, oak, 1), 0);
  ASSERT_EQ(CountPendingObjects(), 2);
  const ObjectRef* q = (const ObjectRef*)*PendingShowList.objects;
  EXPECT_TRUE(EqualObjectRefs(q[0], main));
  EXPECT_TRUE(EqualObjectRefs(q[1], oak));
  EXPECT_EQ(PendingShowList.focus.x, X0 + 1000) << "first in the source's vertex order";
  EXPECT_EQ(PendingShowList.focus.y, Y0);
  EXPECT_EQ(PendingShowList.zoomMode, kZoom4500);
  EXPECT_EQ(PendingShowList.selectMode, kSelectReplace);

  ObjectRef distant = Line(alpha_, roads_, "Far St", {{X0 + 9000, Y0}, {X0 + 9500, Y0}});
  size_t before = script.boxes.size();
  // With no shared vertex the call returns -1 and puts up a single message box.
  EXPECT_EQ(ShowIntersectionOnMap(main, distant, 0), -1);
  ASSERT_EQ(script.boxes.size(), before + 1);
  EXPECT_NE(script.boxes.back().text.find("Intersection not found."), std::string::npos);
}

TEST_F(Intersections, AddressStretchIsShownMidwayOrAtAPieceStart) {
  AlertScript script;
  ObjectRef street = Line(alpha_, roads_, "Main St", {{X0, Y0}, {X0 + 1000, Y0 + 10}, {X0 + 3000, Y0 + 30}});
  // Vertex 1 gives the middle of the piece ending there, (0 + 1000) / 2 = 500 and (0 + 10) / 2 =
  // 5; vertex 2 gives (1000 + 3000) / 2 = 2000 and (10 + 30) / 2 = 20. No piece ends at vertex 0,
  // so its own position is used.
  struct Case {
    i32 vertex;
    WPoint focus;
  } cases[] = {{0, {X0, Y0}}, {1, {X0 + 500, Y0 + 5}}, {2, {X0 + 2000, Y0 + 20}}};
  for (const Case& c : cases) {
    ASSERT_EQ(ShowAddressOnMap(street, AddressRange{100, 198, c.vertex}, 1), 0);
    // Still 1 on the later passes, because each showing replaces the queue instead of adding to
    // it.
    EXPECT_EQ(CountPendingObjects(), 1);
    EXPECT_EQ(PendingShowList.focus.x, c.focus.x) << c.vertex;
    EXPECT_EQ(PendingShowList.focus.y, c.focus.y) << c.vertex;
    EXPECT_EQ(PendingShowList.zoomMode, kZoom4500);
  }
  ASSERT_EQ(ShowAddressOnMap(street, AddressRange{100, 198, 1}, 0), 0);
  EXPECT_EQ(PendingShowList.zoomMode, kZoomShow);
}

}  // namespace

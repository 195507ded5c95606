// Reads the us-atlas TopoJSON files (resources/us-atlas/) into plain rings of
// longitude/latitude points, for the sample-map converter, the real-data
// tests and the benchmarks. Plain C++: no Windows calls, no program library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AtlasPoint {
  double lon;
  double lat;
};

// A closed ring: its last point repeats its first.
typedef std::vector<AtlasPoint> AtlasRing;

// The first ring is the outer boundary, the others are its holes.
struct AtlasPolygon {
  std::vector<AtlasRing> rings;
};

struct AtlasFeature {
  std::string id;    // the census code ("17031"), empty when the file gives none
  std::string name;  // UTF-8, as the file has it
  std::vector<AtlasPolygon> polygons;
};

// Reads the geometry collection objectName ("counties", "states", "nation")
// of the TopoJSON file at path. Each arc is decoded once, so a border shared
// by two features, or run backwards by one of them, gives identical points.
// A ring of fewer than four points (an island the quantisation collapsed) is
// left out, and so is a polygon left without rings.
// Returns 0, or -1 with a one-line reason in *error (when error is given).
int ReadAtlasFeatures(const char* path, const char* objectName, std::vector<AtlasFeature>* features,
                      std::string* error = nullptr);

// The same from TopoJSON text already in memory (small fixtures in tests).
int ParseAtlasFeatures(const std::string& text, const char* objectName, std::vector<AtlasFeature>* features,
                       std::string* error = nullptr);

// World units: millionths of a degree shifted to be positive, truncated.
int32_t AtlasWorldX(double lon);
int32_t AtlasWorldY(double lat);

// A UTF-8 name in Windows-1252 ("Doña Ana"); a character the code page lacks
// becomes '?'.
std::string AtlasNameToWindows1252(const std::string& utf8);

// The folder of the atlas files: the environment variable VELDRAN_US_ATLAS,
// which the test and benchmark set-up points at resources/us-atlas/; empty
// when it is not set.
std::string AtlasFolder();

// The map-file cache: up to five open .OBJ and five open .SUM files, each
// through one buffered file. Slot 0 of each set is the current file of its
// kind, where the object and summary accessors expect it; callers bring the
// wanted layer file there with AllocateSpaceForFile before every use.
#pragma once
#include "toolbox/files/buffered_file.h"

constexpr i32 kCacheSlots = 5;
constexpr u32 kObjFileType = ('.' << 24) | ('O' << 16) | ('B' << 8) | 'J';  // ".OBJ"
constexpr u32 kSumFileType = ('.' << 24) | ('S' << 16) | ('U' << 8) | 'M';  // ".SUM"
constexpr i32 kMaxCacheBuffer = 100000;
constexpr i32 kShrunkCacheBuffer = 1024;

struct CacheSlot {
  BufferedFile file;
  i32 mapID;  // (-1, -1) marks a free slot
  i32 layerID;
};

struct FileCacheSet {
  CacheSlot slot[kCacheSlots];
  i16 rotor;  // the slot reused when none is free
};

struct BufferedFileCacheRec {
  FileCacheSet obj;
  FileCacheSet sum;
};

// The cache of the run, for reading; only file_cache.cpp changes it.
extern const BufferedFileCacheRec& BufferedFileCache;

// The current object and summary files (slot 0 of each set).
BufferedFile* CurrentObjFile();
BufferedFile* CurrentSumFile();

// Empties the cache: every key free, every file closed (start of the run).
void InitBufferedFileCache();

// Makes the layer file's .OBJ or .SUM (type) the current slot 0 with a
// buffer of the given size (negative: at most that many bytes; 0: the whole
// file; never above 100,000). With outMapIndex given, map and layer are IDs
// and both indexes are passed back; without, they are a map index and a
// layer-file index. 0, or a failure already reported.
i32 AllocateSpaceForFile(i32 map, i32 layer, u32 type, i32 bufferSize, i32* outMapIndex, i32* outFileIndex);

// While an import appends object after object, a fixed-size request gets
// at least this many bytes of window (0: the sizes asked for), so that each
// write-back carries many records; the bytes written are the same.
void SetAppendWindow(i32 bytes);

i32 FlushBufferedFiles();                // writes back dirty buffers; the first failure
i32 CloseBufferedFiles();                // closes every open file; the first failure (each reported)
void DiscardBufferedFiles();             // closes every open file, dropping changes not yet written
i32 ShrinkBufferedFiles(i32 firstSlot);  // buffers over 1024 bytes cut to 1024 from firstSlot on
void CloseBufferedFilesAtEnd();          // CloseBufferedFiles for EndReadOnlyFiles
// Closes the slots of both sets that hold the layer file (mapID, layerID)
// and frees their keys: a layer file that is dropped must leave no open
// file behind for the next layer file of the same layer on that map.
void ForgetLayerFileSlots(i32 mapID, i32 layerID);

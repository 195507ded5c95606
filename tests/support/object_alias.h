// An ALIAS record made by hand for tests: a new record of the target's
// layer file that names the target's ObjectID, the target's alias count
// raised by one.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "store/records/object_copy.h"
#include "store/records/object_file.h"
#include "store/tables/file_cache.h"

// The alias's position.
inline i32 MakeAliasObject(const ObjectRef& target, const char* name) {
  i32 mi, fi;
  EXPECT_EQ(AllocateSpaceForFile(target.mapID, target.layerID, kObjFileType, 1024, &mi, &fi), 0);
  ObjectID targetID, id;
  u8 count = 0;
  EXPECT_EQ(FSGetObjectID(CurrentObjFile(), target.position, &targetID), 0);
  EXPECT_EQ(FSGetObjectAliasCount(CurrentObjFile(), target.position, &count), 0);
  NewObjectID(&id);
  i32 pos = -1;
  NewObject alias;
  alias.mapID = target.mapID;
  alias.layerID = target.layerID;
  alias.type = kObjectAlias;
  alias.id = id;
  alias.nameCapacity = (i16)strlen(name);
  EXPECT_EQ(CreateEmptyObject(alias, &pos), 0);
  EXPECT_EQ(AllocateSpaceForFile(target.mapID, target.layerID, kObjFileType, 1024, &mi, &fi), 0);
  WRect holder = {(i32)targetID.word0, (i32)targetID.word1, 0, 0};
  EXPECT_EQ(FSSetObjectName(CurrentObjFile(), pos, "", name, 0), 0);
  EXPECT_EQ(FSSetObjectWorldRect(CurrentObjFile(), pos, holder), 0);
  EXPECT_EQ(FSSetObjectAliasCount(CurrentObjFile(), target.position, (u8)(count + 1)), 0);
  return pos;
}

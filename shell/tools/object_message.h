// The message-bar line that names one object: its full name, layer, map
// and feature class, or for a vector object the vector's length.
#pragma once
#include "store/records/object_id.h"
#include "toolbox/memory/status.h"

// The vector components the last hit on a vector object ("V00") found;
// they count only for that object. object_message.cpp owns the record.
struct VectorHitRec {
  ObjectRef ref;  // (-1, -1, -1) none
  float u, v;
};
extern const VectorHitRec& VectorHit;
void RememberVectorHit(i32 mapID, i32 layerID, i32 position, float u, float v);
void ForgetVectorHit();

// Builds the line into out (512 bytes); the status of the object file.
i32 FormatObjectMessage(i32 mapID, i32 layerID, i32 position, char* out);
// Shows the line as an object line and makes the object MessageObject;
// the status of the object file (nothing shown then).
i32 WriteObjectMessage(i32 mapID, i32 layerID, i32 position);
// Makes WriteObjectMessage the ShowObjectMessage of every caller.
void InstallObjectMessage();

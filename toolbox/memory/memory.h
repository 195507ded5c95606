// Memory blocks and handles.
//
// A PtrBlock is a zero-filled block with the asked size stored in the 4 bytes
// just before the caller's address. A Handle is the address of a
// master-pointer slot that holds a PtrBlock address; the handle stays the
// same for the block's life, and only a resize of that handle moves the block
// (the slot follows it), so a pointer taken from a handle is valid until the
// next resize of that handle.
//
// Slots and block addresses are pointer-sized. The header in front of a block
// is two pointers wide, so block data keeps the alignment of every scalar
// type; the size sits in its last 4 bytes.
#pragma once
#include "toolbox/memory/status.h"

typedef char* Ptr;
typedef Ptr* Handle;

enum : i32 {
  kMasterPointerCount = 1000,  // slots per master-pointer table
  kFreeSlotCacheSize = 10,     // free slots remembered for constant-time allocation
  kMemoryBudgetCap = 8000000,  // the memory budget never exceeds this
  kWin32sMemory = 1048576      // the figure given under Win32s
};

// Slot tables: made at program start before anything else, freed at the end.
i32 InitWindowsHandles();      // a fresh table of free slots; 0, or -1 when its block cannot be had
void DisposeWindowsHandles();  // frees the current slot table (program end)

// Blocks reached directly.
Ptr MyNewPtr(i32 size);                // new zero-filled block, or 0; sets the memory status
Ptr MyNewPtrClear(i32 size);           // same as MyNewPtr
i32 GetPtrSize(const void* p);         // the size stored in front of the block
Ptr SetPtrSize(void* p, i32 newSize);  // resizes (may move); returns the new address, or the old one with status -1
void DisposePtrBlock(void* p);         // frees the block; an address the heap disowns only beeps

// Blocks reached through a handle.
Handle MyNewHandle(i32 size);                 // new handle to a zero-filled block, or 0 (status -1)
Handle MyNewHandleClear(i32 size);            // same as MyNewHandle
Handle MyTempNewHandle(i32 size);             // same; for large temporary buffers (report failures as "MyNewHandle()")
Handle MyNewHandleUncleared(i32 size);        // as MyNewHandle, its bytes as the heap leaves them: for a block always written before it is read
void MySetHandleSize(Handle h, i32 newSize);  // resizes; read MemError; on failure the handle keeps its data
// As MySetHandleSize, but a cut keeps the block's room, into which a later
// growth goes without moving: for lists emptied and refilled again and again.
// The room is given back when the handle is disposed of.
void MySetHandleSizeInRoom(Handle h, i32 newSize);
i32 GetHandleSize(Handle h);                  // the block's stored size
void DisposeHandle(Handle h);                 // frees the block and the slot
i32 HandToHand(Handle* h);                    // replaces *h by a new copy of it; 0, or -1 (variable unchanged)
void HLock(Handle h);                         // does nothing: blocks never move on their own
void HUnlock(Handle h);                       // does nothing

void BlockMove(const void* source, void* destination, i32 count);  // copies; overlap is safe. Source first.
i32 MemError();                                                    // status of the last allocation or resize: 0 or -1

u32 GetFreePhysicalMemory();  // available physical memory in bytes (capped at 4 GB - 1)
i32 GetMemoryBudget();        // bytes the record sort and copy buffers may use

// A ceiling on the size of any one block, so that out-of-memory paths can be
// exercised on machines with plenty of memory (tests, low-memory trials).
// Requests above it fail as if the heap were exhausted. -1 removes it.
void SetBlockSizeLimit(i32 maxBytes);

// A list of fixed-size records under construction in a Handle whose block
// grows geometrically, so that building a list of n records copies O(n)
// bytes rather than O(n^2). Every failure is reported once, in the name of
// the operation that owns the list, and the list keeps what it held.
#pragma once

#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"
#include "toolbox/memory/handle_resize.h"
#include "toolbox/memory/tech_error.h"

template <typename T>
struct HandleArray {
  Handle h = 0;
  i32 count = 0;
  i32 capacity = 0;
  const char* owner = "";  // the operation named in failure reports

  explicit HandleArray(const char* reportAs) : owner(reportAs) {}
  HandleArray(const HandleArray&) = delete;
  HandleArray& operator=(const HandleArray&) = delete;
  ~HandleArray() { Dispose(); }

  T* Items() { return h ? (T*)*h : 0; }
  const T* Items() const { return h ? (const T*)*h : 0; }
  T& operator[](i32 i) { return Items()[i]; }
  const T& operator[](i32 i) const { return Items()[i]; }

  // Room for at least n records; false after a report.
  bool Reserve(i32 n) {
    if (!h) {
      i32 want = n < 16 ? 16 : n;
      h = MyNewHandle(want * (i32)sizeof(T));
      if (!h) {
        ReportTechError(owner, "MyNewHandle()", 0);
        return false;
      }
      capacity = want;
    }
    if (n <= capacity) return true;
    i64 grown = (i64)capacity * 2;
    if (grown < n) grown = n;
    if (grown * (i64)sizeof(T) > 0x7FFFFFF0) grown = 0x7FFFFFF0 / (i64)sizeof(T);
    if (grown < n) {
      ReportHandleResizeFailure(owner);
      return false;
    }
    if (ResizeHandleOrReport(h, (i32)grown * (i32)sizeof(T), owner) != 0) return false;
    capacity = (i32)grown;
    return true;
  }

  bool Add(const T& item) {
    if (count == capacity && !Reserve(count + 1)) return false;
    Items()[count++] = item;
    return true;
  }

  // The handle cut to the records added (an empty handle when there are
  // none), handed to the caller; null after a report.
  Handle Take() {
    if (!h && !Reserve(0)) return 0;
    i32 size = count * (i32)sizeof(T);
    MySetHandleSize(h, size);  // shrinking keeps the data even when it fails
    Handle out = h;
    h = 0;
    count = capacity = 0;
    if (GetHandleSize(out) != size) {
      ReportHandleResizeFailure(owner);
      DisposeHandle(out);
      return 0;
    }
    return out;
  }

  // Takes over other's records (both must be of one kind); other is left empty.
  void Adopt(HandleArray* other) {
    Dispose();
    h = other->h, count = other->count, capacity = other->capacity;
    other->h = 0;
    other->count = other->capacity = 0;
  }

  void Dispose() {
    if (h) DisposeHandle(h);
    h = 0;
    count = capacity = 0;
  }
};

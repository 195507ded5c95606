/*
 * Checks that the procedure installed in the store's geometry-read hook clears the remembered
 * source; installing returns the previous procedure, so a swap with null and back fetches it for
 * calling.
 */
#include <gtest/gtest.h>

#include "exchange/isearch_object.h"
#include "store/records/object_bounds.h"

namespace {
ObjectGeometryReadProc gInstalled = nullptr;
}

TEST(ISearchObject, ForgottenWhenTheStoreReadsAnObjectsGeometry) {
  InstallISearchObjectReset();
  gInstalled = InstallObjectGeometryReadProc(nullptr);
  ASSERT_NE(gInstalled, nullptr);
  InstallObjectGeometryReadProc(gInstalled);
  ObjectRef asked;
  MakeObjectRef(&asked, 1001, 1002, 344);
  NoteISearchObject(asked);
  ASSERT_TRUE(EqualObjectRefs(ISearchObject, asked));
  gInstalled();
  EXPECT_TRUE(EqualObjectRefs(ISearchObject, NoObjectRef()));
}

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
  MakeObjectRef(&ISearchObject, 1001, 1002, 344);
  gInstalled();
  EXPECT_TRUE(EqualObjectRefs(ISearchObject, NoObjectRef()));
}

/*
 * Checks the three steps that put a settings block in order: filling in defaults, resetting what
 * belongs to a single run, and making texts and the legend mode valid. Each test first fills the
 * block with a junk byte, so a field that a step fails to set shows up.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "store/tables/settings_block.h"

namespace {

TEST(SettingsBlock, DefaultsMatchTheTable) {
  SettingsBlock b;
  memset(&b, 0x5A, sizeof b);
  SetSettingsDefaults(&b);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&b);
  // Spot checks by byte offset, so that the image, not only the names, is right.
  EXPECT_EQ(bytes[0], 1);  // background colour, little-endian
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[2], 1);
  EXPECT_EQ(bytes[5], 0);   // circle from the centre
  EXPECT_EQ(bytes[6], 2);   // degrees/minutes/seconds
  EXPECT_EQ(bytes[20], 5);  // miles
  EXPECT_EQ(b.ScaleBarPosition.v, -32000);
  EXPECT_EQ(b.ScaleBarPosition.h, -32000);
  EXPECT_EQ(b.ScaleBarParts[0], 1);
  EXPECT_EQ(b.ScaleBarParts[2], 0);
  EXPECT_EQ(b.LegendMode, 1);
  EXPECT_EQ(b.SortMapListByName, 1);
  EXPECT_EQ(b.IncludeSharedViews, 1);
  EXPECT_EQ(b.EntryView.bitmapMarker, 0);
  // The entry view starts with the full 360-degree width, while the reference view starts empty
  // and with marker -1.
  EXPECT_EQ(b.EntryView.rect.xMax, 360000000);
  EXPECT_EQ(b.ReferenceView.bitmapMarker, -1);
  EXPECT_EQ(b.ReferenceView.rect.xMax, 0);
  EXPECT_EQ(b.TimeStampComment[0], 0);
}

TEST(SettingsBlock, RunStateIsResetWhateverTheImageHeld) {
  SettingsBlock b;
  memset(&b, 0x33, sizeof b);
  b.NextMapID = 1042;
  // User kind 1 gets no edit permission and kind 2 does; the last argument ends up in
  // InBackground.
  ResetSettingsRunState(&b, 1, 0);
  EXPECT_EQ(b.NextMapID, 1000);
  EXPECT_EQ(b.NextLayerID, 1000);
  EXPECT_EQ(b.EditPermission, 0);  // browse user
  EXPECT_EQ(b.LastEditLayerID, -1);
  EXPECT_EQ(b.EditMapID, -1);
  EXPECT_EQ(b.DrawStopPoint.mapID, -1);
  EXPECT_EQ(b.DrawStopPoint.position, -1);
  EXPECT_EQ(b.UndoKind, 0);
  EXPECT_EQ(b.UseAlertBox, 1);
  EXPECT_EQ(b.Quitting, 0);
  EXPECT_EQ(b.CurrentTool, 0);
  // Two bytes of the 0x33 fill, so the reset did not touch it.
  EXPECT_EQ(b.LatLongFormat, 0x3333);  // preferences keep the file's value
  ResetSettingsRunState(&b, 2, 1);
  EXPECT_EQ(b.EditPermission, 1);
  EXPECT_EQ(b.InBackground, 1);
}

// No field holds a zero byte beforehand. The last byte of each must become the terminator, which
// leaves 19 characters in a 20-byte field, and the out-of-range legend mode 7 falls back to 1.
TEST(SettingsBlock, TextsAreEndedWithinTheirFieldsAndLegendSourceLimited) {
  SettingsBlock b;
  memset(&b, 'x', sizeof b);
  b.LegendMode = 7;
  SanitizeSettingsTexts(&b);
  EXPECT_EQ(strlen(b.CustomDateText), 19u);
  EXPECT_EQ(strlen(b.CustomTimeText), 19u);
  EXPECT_EQ(strlen(b.TimeStampComment), 255u);
  EXPECT_EQ(strlen(b.EntryView.viewName), 31u);
  EXPECT_EQ(strlen(b.ReferenceView.mapName), 41u);
  EXPECT_EQ(strlen(b.ReferenceView.fileName), 31u);
  EXPECT_EQ(b.LegendMode, 1);
}

}  // namespace

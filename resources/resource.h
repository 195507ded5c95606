// Every number that the resources and the code share, by name: commands and
// menu items, menus, dialogs with their controls, bitmaps and cursors. The
// .rc files, the program's code and the tests all include this one header,
// so a number is written once. Only preprocessor lines may stand here,
// because the resource compiler reads it too.
#ifndef VELDRAN_RESOURCE_H
#define VELDRAN_RESOURCE_H

// ---- Commands: menu items, accelerators, the palette's tools ----

// ---- Menus and pop-up menus ----

// ---- Dialogs and controls: objects, preferences, geo-reference, views, layers, tools ----
// Object Settings: the items of every kind of object, and a shape's own (1200);
// the view-only twin of each template is numbered one higher
#define kObjectSettingsDialog 1200
#define kObjectSettingsViewDialog 1201
#define kObjectSettingsOK 1
#define kObjectSettingsCancel 3
#define kObjectSettingsHelp 4
#define kObjectSettingsPositionSize 5
#define kObjectSettingsName 6
#define kObjectSettingsLayer 7
#define kObjectSettingsSetLayer 8
#define kObjectSettingsMap 9
#define kObjectSettingsSetMap 10
#define kObjectSettingsOwner 11
#define kObjectSettingsLocation 12
#define kObjectSettingsModified 13
#define kObjectSettingsModifiedBy 14
#define kObjectSettingsLinkedLabel 15
#define kObjectSettingsSetClass 17
#define kObjectSettingsClass 18
#define kObjectSettingsSetPlace 19
#define kObjectSettingsPlace 20
#define kObjectSettingsColorLabel 22
#define kObjectSettingsColor 23
#define kObjectSettingsWidthLabel 24
#define kObjectSettingsWidth 25
#define kObjectSettingsLineStyleLabel 26
#define kObjectSettingsLineStyle 27
#define kObjectSettingsFillLabel 28
#define kObjectSettingsFill 29
#define kObjectSettingsTypeName 31
#define kObjectSettingsPlaceLabel 32
#define kObjectSettingsLinked 38

// a point's own items
#define kPointSettingsDialog 1300
#define kPointSettingsViewDialog 1301
#define kPointSettingsDotSizeLabel 24
#define kPointSettingsDotSize 25
#define kPointSettingsSymbolLabel 26
#define kPointSettingsSymbolPreview 100
#define kPointSettingsSetSymbol 101

// a text object's own items
#define kTextSettingsDialog 1400
#define kTextSettingsViewDialog 1401
#define kTextSettingsFontLabel 24
#define kTextSettingsFont 25
#define kTextSettingsStyleLabel 26
#define kTextSettingsStyle 27
#define kTextSettingsFrame 28
#define kTextSettingsEditText 29

// a picture object's own items
#define kPictureSettingsDialog 1600
#define kPictureSettingsViewDialog 1601
#define kPictureSettingsFile 22
#define kPictureSettingsPreview 23
#define kPictureSettingsFrame 24
#define kPictureSettingsGeoReference 25

// Edit Text and View Text
#define kEditTextDialog 1500
#define kViewTextDialog 1501
#define kEditTextCancel 3
#define kEditTextText 4
#define kEditTextOK 5

// Set Class: 6 and 7 mark the columns' left edges
#define kSetClassDialog 4100
#define kSetClassSelect 1
#define kSetClassCancel 3
#define kSetClassHelp 4
#define kSetClassList 5
#define kSetClassCodeColumn 6
#define kSetClassDescriptionColumn 7
#define kSetClassCodeHeader 8
#define kSetClassDescriptionHeader 9

// Set Place
#define kSetPlaceDialog 4200
#define kSetPlaceSelect 1
#define kSetPlaceCancel 3
#define kSetPlaceHelp 4
#define kSetPlaceList 5
#define kSetPlaceMorePlaces 6
#define kSetPlacePrimaryLabel 7

// Set Place Code
#define kSetPlaceCodeDialog 4300
#define kSetPlaceCodeOK 1
#define kSetPlaceCodeCancel 3
#define kSetPlaceCodeHelp 4
#define kSetPlaceCodeCode 5

// The name-prefix question
#define kPrefixAlert 3500
#define kPrefixAlertYes 1
#define kPrefixAlertNo 3

// A text object's text is too long
#define kTextTooLongAlert 3600
#define kTextTooLongOK 1

// Change Place Code?: its default button is Cancel
#define kChangePlaceCodeAlert 4400
#define kChangePlaceCodeCancel 1
#define kChangePlaceCodeOK 3

// Duplicate Place Code
#define kDuplicatePlaceCodeAlert 4500
#define kDuplicatePlaceCodeOK 1

// Set Scale
#define kSetScaleDialog 2600
#define kSetScaleOK 1
#define kSetScaleCancel 3
#define kSetScaleHelp 4
#define kSetScaleRatio 5
#define kSetScalePaperLabel 6
#define kSetScalePaper 7
#define kSetScalePaperUnit 8
#define kSetScaleAcross 9
#define kSetScaleAcrossUnit 10
#define kSetScaleScaleLabel 11
#define kSetScaleAcrossLabel 12

// Go to Lat/Long; its latitude/longitude group (rows 6 and 16, format radios
// 25-27) is also the point or centre group of the Position/Size dialogs
#define kLatLongDialog 2500
#define kLatLongOK 1
#define kLatLongCancel 3
#define kLatLongHelp 4
#define kLatLongLatLabel 5
#define kLatLongLatDecimalDegrees 6
#define kLatLongLatDegLabel 7
#define kLatLongLatDegrees 8
#define kLatLongLatMinLabel 9
#define kLatLongLatDecimalMinutes 10
#define kLatLongLatMinutes 11
#define kLatLongLatSecLabel 12
#define kLatLongLatSeconds 13
#define kLatLongLatHemisphere 14
#define kLatLongLongLabel 15
#define kLatLongLongDecimalDegrees 16
#define kLatLongLongDegLabel 17
#define kLatLongLongDegrees 18
#define kLatLongLongMinLabel 19
#define kLatLongLongDecimalMinutes 20
#define kLatLongLongMinutes 21
#define kLatLongLongSecLabel 22
#define kLatLongLongSeconds 23
#define kLatLongLongHemisphere 24
#define kLatLongFormatDegrees 25
#define kLatLongFormatDegMin 26
#define kLatLongFormatDegMinSec 27

// Position/Size: a point, a centre, a circle's radius
#define kPointPositionDialog 2100
#define kPointPositionViewDialog 2101
#define kShapePositionDialog 2200
#define kShapePositionViewDialog 2201
#define kCirclePositionDialog 2202
#define kCirclePositionViewDialog 2203
#define kPositionSizeOK 1
#define kPositionSizeCancel 3
#define kPositionSizeHelp 4
#define kPositionSizePerimeter 28
#define kPositionSizeArea 29
#define kPositionSizeCenterBox 30
#define kPositionSizeAreaLabel 31
#define kPositionSizePerimeterLabel 32
#define kPositionSizeRadius 34
#define kPositionSizeRadiusLabel 35
#define kPositionSizeRadiusUnit 36

// a rectangle's two corners (rows 6/16 and 26/36, format radios 45-47)
#define kRectPositionDialog 2300
#define kRectPositionViewDialog 2301
#define kRectPositionOK 1
#define kRectPositionCancel 3
#define kRectPositionHelp 4
#define kRectTopLeftLatLabel 5
#define kRectTopLeftLatDecimalDegrees 6
#define kRectTopLeftLatDegLabel 7
#define kRectTopLeftLatDegrees 8
#define kRectTopLeftLatMinLabel 9
#define kRectTopLeftLatDecimalMinutes 10
#define kRectTopLeftLatMinutes 11
#define kRectTopLeftLatSecLabel 12
#define kRectTopLeftLatSeconds 13
#define kRectTopLeftLatHemisphere 14
#define kRectTopLeftLongLabel 15
#define kRectTopLeftLongDecimalDegrees 16
#define kRectTopLeftLongDegLabel 17
#define kRectTopLeftLongDegrees 18
#define kRectTopLeftLongMinLabel 19
#define kRectTopLeftLongDecimalMinutes 20
#define kRectTopLeftLongMinutes 21
#define kRectTopLeftLongSecLabel 22
#define kRectTopLeftLongSeconds 23
#define kRectTopLeftLongHemisphere 24
#define kRectBottomRightLatLabel 25
#define kRectBottomRightLatDecimalDegrees 26
#define kRectBottomRightLatDegLabel 27
#define kRectBottomRightLatDegrees 28
#define kRectBottomRightLatMinLabel 29
#define kRectBottomRightLatDecimalMinutes 30
#define kRectBottomRightLatMinutes 31
#define kRectBottomRightLatSecLabel 32
#define kRectBottomRightLatSeconds 33
#define kRectBottomRightLatHemisphere 34
#define kRectBottomRightLongLabel 35
#define kRectBottomRightLongDecimalDegrees 36
#define kRectBottomRightLongDegLabel 37
#define kRectBottomRightLongDegrees 38
#define kRectBottomRightLongMinLabel 39
#define kRectBottomRightLongDecimalMinutes 40
#define kRectBottomRightLongMinutes 41
#define kRectBottomRightLongSecLabel 42
#define kRectBottomRightLongSeconds 43
#define kRectBottomRightLongHemisphere 44
#define kRectFormatDegrees 45
#define kRectFormatDegMin 46
#define kRectFormatDegMinSec 47
#define kRectPositionPerimeter 48
#define kRectPositionArea 49
#define kRectPositionTopLeftBox 50
#define kRectPositionAreaLabel 51
#define kRectPositionPerimeterLabel 52
#define kRectPositionBottomRightBox 53

// Insert Picture Object
#define kInsertPictureDialog 5200
#define kInsertPictureUseExistingMap 1
#define kInsertPictureMakeNewMap 3
#define kInsertPictureCancel 4
#define kInsertPictureHelp 5
#define kInsertPictureText1 6
#define kInsertPictureText2 7
#define kInsertPictureText3 8

// Choose Picture File: the system's Open dialog keeps its own item numbers
// (the old form 3800, the Explorer form's added part 3850); 11 is the program's prompt
#define kChoosePictureTemplate 3800
#define kChoosePictureExplorerTemplate 3850
#define kChoosePicturePrompt 11

// Preferences: the six tabs 9-14 are its pages' numbers
#define kPreferencesDialog 100
#define kPrefsOK 1
#define kPrefsCancel 3
#define kPrefsHelp 4
#define kPrefsPageFrame 5
#define kPrefsHiddenStatic1 6
#define kPrefsHiddenStatic2 7
#define kPrefsHiddenStatic3 8
#define kPrefsBackgroundTab 9
#define kPrefsToolsTab 10
#define kPrefsCoordinatesTab 11
#define kPrefsScaleTab 12
#define kPrefsLegendTab 13
#define kPrefsStampTab 14
#define kPrefsBackgroundLabel 101
#define kPrefsBackground 102
#define kPrefsArrowRectangle 201
#define kPrefsArrowCircle 202
#define kPrefsArrowBox 203
#define kPrefsZoomFromCorner 205
#define kPrefsZoomFromCenter 206
#define kPrefsZoomBox 207
#define kPrefsRectangleFromCorner 209
#define kPrefsRectangleFromCenter 210
#define kPrefsRectangleBox 211
#define kPrefsCircleFromCorner 213
#define kPrefsCircleFromCenter 214
#define kPrefsCircleBox 215
#define kPrefsDegrees 301
#define kPrefsDegMin 302
#define kPrefsDegMinSec 303
#define kPrefsFormatBox 304
#define kPrefsShowGrid 306
#define kPrefsShowIntermediate 307
#define kPrefsGridAbove 308
#define kPrefsGridBelow 309
#define kPrefsGridFrame 310
#define kPrefsScaleRatio 401
#define kPrefsScalePaper 402
#define kPrefsScaleWindow 403
#define kPrefsScaleFormatBox 404
#define kPrefsUnitsLabel 406
#define kPrefsUnits 407
#define kPrefsShowScaleBar 408
#define kPrefsEnglishLine 409
#define kPrefsMetricLine 410
#define kPrefsInchLine 411
#define kPrefsCentimetreLine 412
#define kPrefsScaleBarFrame 413
#define kPrefsShowLegend 501
#define kPrefsLegendFromPicture 502
#define kPrefsLegendFromLayers 503
#define kPrefsSetPicture 504
#define kPrefsLegendPreview 505
#define kPrefsLegendList 506
#define kPrefsLegendNameColumn 507
#define kPrefsLegendHint 508
#define kPrefsShowStamp 601
#define kPrefsShortDate 602
#define kPrefsLongDate 603
#define kPrefsCustomDate 604
#define kPrefsCustomDateText 605
#define kPrefsNoDate 606
#define kPrefsDateBox 607
#define kPrefsTimeBox 608
#define kPrefsTime12 609
#define kPrefsTime24 610
#define kPrefsCustomTime 611
#define kPrefsCustomTimeText 612
#define kPrefsNoTime 613
#define kPrefsCommentLabel 614
#define kPrefsComment 617

// Use Clipboard Picture?
#define kUseClipboardAlert 3700
#define kUseClipboardClipboard 1
#define kUseClipboardFile 2
#define kUseClipboardText 4

// Preferences tabs: a tab not shown, the page shown, and just clicked
#define kPrefsBackgroundTabBitmap 4001
#define kPrefsToolsTabBitmap 4002
#define kPrefsCoordinatesTabBitmap 4003
#define kPrefsScaleTabBitmap 4004
#define kPrefsLegendTabBitmap 4005
#define kPrefsStampTabBitmap 4006
#define kPrefsBackgroundTabCurrentBitmap 5001
#define kPrefsToolsTabCurrentBitmap 5002
#define kPrefsCoordinatesTabCurrentBitmap 5003
#define kPrefsScaleTabCurrentBitmap 5004
#define kPrefsLegendTabCurrentBitmap 5005
#define kPrefsStampTabCurrentBitmap 5006
#define kPrefsBackgroundTabClickedBitmap 5051
#define kPrefsToolsTabClickedBitmap 5052
#define kPrefsCoordinatesTabClickedBitmap 5053
#define kPrefsScaleTabClickedBitmap 5054
#define kPrefsLegendTabClickedBitmap 5055
#define kPrefsStampTabClickedBitmap 5056

// Geo-Reference Picture
#define kGeoReferenceDialog 1900
#define kGeoOK 1
#define kGeoCancel 3
#define kGeoHelp 4
#define kGeoPoint1Box 5
#define kGeoPoint2Box 6
#define kGeoStatus 7
#define kGeoOverview 8
#define kGeoView 9
#define kGeoHScroll 10
#define kGeoVScroll 11
#define kGeoPoint1LatLabel 12
#define kGeoPoint1Lat 13
#define kGeoPoint1LongLabel 14
#define kGeoPoint1Long 15
#define kGeoPoint2LatLabel 16
#define kGeoPoint2Lat 17
#define kGeoPoint2LongLabel 18
#define kGeoPoint2Long 19
#define kGeoOverviewLabel 20
#define kGeoPoint1Tool 21
#define kGeoPoint2Tool 22
#define kGeoZoomInTool 23
#define kGeoZoomOutTool 24
#define kGeoPalette 25
#define kGeoPoint1Reset 26
#define kGeoPoint2Reset 27

// Specify Distance
#define kSpecifyDistanceDialog 2000
#define kSpecifyDistanceOK 1
#define kSpecifyDistanceCancel 3
#define kSpecifyDistanceDistance 4
#define kSpecifyDistanceUnit 5

// Specify Point 2
#define kSpecifyPoint2Dialog 3900
#define kSpecifyPoint2Distance 1
#define kSpecifyPoint2LatLong 3

// Geo-Reference Picture: its palette, the two point markers and the tools' cursors
#define kGeoPaletteBitmap 1000
#define kGeoMarker1Bitmap 1001
#define kGeoMarker2Bitmap 1002
#define kGeoPoint1Cursor 3000
#define kGeoPoint2Cursor 3001
#define kGeoZoomInCursor 3002
#define kGeoZoomOutCursor 3003

// The views list dialogs: the items all four share
#define kEditViewsDialog 2800
#define kGoToViewDialog 2801
#define kSetReferenceViewDialog 2802
#define kEntryViewDialog 2803
#define kViewsOK 1
#define kViewsCancel 3
#define kViewsHelp 4
#define kViewsMiniView 7
#define kViewsList 8
#define kViewsMarkerColumn 9
#define kViewsNameColumn 10
#define kViewsFindText 11
#define kViewsFindNext 12
#define kViewsByName 13
#define kViewsByMap 14
#define kViewsShared 15
#define kViewsOtherUsers 16
#define kEditViewsRename 5
#define kEditViewsDelete 6
#define kGoToViewMapList 5
#define kGoToViewResize 6
#define kSetReferenceViewAnyView 5
#define kEntryViewSet 5
#define kEntryViewNone 6
#define kEntryViewLast 17

// Save Current View and Rename View
#define kSaveViewDialog 2700
#define kRenameViewDialog 2701
#define kSaveViewOK 1
#define kSaveViewCancel 3
#define kSaveViewHelp 4
#define kSaveViewName 5
#define kSaveViewMap 6
#define kSaveViewSetMap 7
#define kSaveViewShare 8

// the views lists' entry-view marker
#define kViewMarkerBitmap 132

// Layer List: 18-28 and 38 are hidden column marks
#define kLayerListDialog 800
#define kLayerListOK 1
#define kLayerListCancel 3
#define kLayerListKey 5
#define kLayerListNew 6
#define kLayerListDelete 7
#define kLayerListScaleRanges 8
#define kLayerListMove 9
#define kLayerListList 10
#define kLayerListAllNames 11
#define kLayerListAllShow 12
#define kLayerListAllRange 13
#define kLayerListAllHide 14
#define kLayerListAllDefault 15
#define kLayerListAllIndividual 16
#define kLayerListGraphics 17
#define kLayerListLockColumn 18
#define kLayerListNameColumn 20
#define kLayerListNamesColumn 21
#define kLayerListShowColumn 22
#define kLayerListRangeColumn 23
#define kLayerListHideColumn 24
#define kLayerListHideEnd 25
#define kLayerListDefaultColumn 26
#define kLayerListIndividualColumn 27
#define kLayerListGraphicsEnd 28
#define kLayerListRename 29
#define kLayerListMetadata 30
#define kLayerListTitle 32
#define kLayerListCount 33
#define kLayerListInstructions 34
#define kLayerListSetGraphics 35
#define kLayerListAlphabetical 36
#define kLayerListDrawOrder 37
#define kLayerListGroupedNameColumn 38
#define kLayerListDefaults 48

// the layer list's key: what its columns mean
#define kLayerListKeyDialog 801
#define kLayerListKeyOK 1

// Rename Layer?
#define kRenameLayerAlert 802
#define kRenameLayerAlertContinue 1
#define kRenameLayerAlertCancel 3
#define kRenameLayerAlertText 4

// Unlocking Layer
#define kUnlockingLayerAlert 804
#define kUnlockingLayerOK 1

// Rename Layer or Group, and New Layer or Group with its two choices
#define kRenameLayerDialog 803
#define kNewLayerDialog 805
#define kLayerNameOK 1
#define kLayerNameCancel 3
#define kLayerNameEdit 4
#define kNewLayerCreateLayer 5
#define kNewLayerCreateGroup 6

// Move Layer Into Group
#define kChooseGroupDialog 806
#define kChooseGroupMove 1
#define kChooseGroupCancel 3
#define kChooseGroupList 5

// Group Scale Ranges
#define kGroupScaleAlert 903
#define kGroupScaleOK 1
#define kGroupScaleCancel 3
#define kGroupScaleText 4

// Group Default Graphics
#define kGroupGraphicsAlert 904
#define kGroupGraphicsOK 1
#define kGroupGraphicsCancel 3
#define kGroupGraphicsText 4

// Delete Layer?
#define kDeleteLayerAlert 1800
#define kDeleteLayerOK 1
#define kDeleteLayerCancel 3
#define kDeleteLayerText 4

// Delete Layer Group?
#define kDeleteGroupAlert 1801
#define kDeleteGroupOK 1
#define kDeleteGroupCancel 3
#define kDeleteGroupText 4

// Layer Scale Ranges: 31-48 the axis's small ticks
#define kScaleRangesDialog 900
#define kScaleRangesOK 1
#define kScaleRangesCancel 3
#define kScaleRangesHelp 4
#define kScaleRangesKey 5
#define kScaleRangesName 6
#define kScaleRangesCurrentScale 8
#define kScaleRangesCurrentArrow 14
#define kScaleRangesPanel 15
#define kScaleRangesCurrentLine 16
#define kScaleRangesShowBar 17
#define kScaleRangesShowBarLeft 18
#define kScaleRangesShowBarRight 19
#define kScaleRangesHideBar 20
#define kScaleRangesHideBarLeft 21
#define kScaleRangesHideBarRight 22
#define kScaleRangesNamesBar 23
#define kScaleRangesNamesBarLeft 24
#define kScaleRangesNamesBarRight 25
#define kScaleRangesDotsBar 26
#define kScaleRangesDotsBarLeft 27
#define kScaleRangesDotsBarRight 28
#define kScaleRangesTopTick 29
#define kScaleRangesBottomTick 30
#define kScaleRangesTick1 31
#define kScaleRangesTick2 32
#define kScaleRangesTick3 33
#define kScaleRangesTick4 34
#define kScaleRangesTick5 35
#define kScaleRangesTick6 36
#define kScaleRangesTick7 37
#define kScaleRangesTick8 38
#define kScaleRangesTick9 39
#define kScaleRangesTick10 40
#define kScaleRangesTick11 41
#define kScaleRangesTick12 42
#define kScaleRangesTick13 43
#define kScaleRangesTick14 44
#define kScaleRangesTick15 45
#define kScaleRangesTick16 46
#define kScaleRangesTick17 47
#define kScaleRangesTick18 48
#define kScaleRangesAxis 49
#define kScaleRangesInstruction 50
#define kScaleRangesCurrentScaleBox 52

// the scale ranges' key
#define kScaleRangesKeyDialog 902
#define kScaleRangesKeyOK 1

// Layer Scale Ranges: the panel's pointers, the current-scale arrow and line, then
// one picture for each of items 17-28
#define kScaleRangesPointerBitmap 910
#define kScaleRangesFocusPointerBitmap 911
#define kScaleRangesArrowBitmap 912
#define kScaleRangesLineBitmap 913
#define kScaleRangesShowBarBitmap 914
#define kScaleRangesShowBarLeftBitmap 915
#define kScaleRangesShowBarRightBitmap 916
#define kScaleRangesHideBarBitmap 917
#define kScaleRangesHideBarLeftBitmap 918
#define kScaleRangesHideBarRightBitmap 919
#define kScaleRangesNamesBarBitmap 920
#define kScaleRangesNamesBarLeftBitmap 921
#define kScaleRangesNamesBarRightBitmap 922
#define kScaleRangesDotsBarBitmap 923
#define kScaleRangesDotsBarLeftBitmap 924
#define kScaleRangesDotsBarRightBitmap 925

// The tool options: each asks from corner (4) or from center (5)
#define kArrowToolDialog 3100
#define kZoomToolDialog 3200
#define kRectangleToolDialog 3300
#define kCircleToolDialog 3400
#define kToolOptionOK 1
#define kToolOptionCancel 3
#define kToolOptionFromCorner 4
#define kToolOptionFromCenter 5

// ---- Dialogs and controls: import, export, search, output, editing, maps, users, tables, partners, start-up ----

// ---- Bitmaps, cursors and icons ----

#endif

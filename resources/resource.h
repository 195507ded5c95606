// Every number that the resources and the code share, by name: commands and
// menu items, menus, dialogs with their controls, bitmaps and cursors. The
// .rc files, the program's code and the tests all include this one header,
// so a number is written once. Only preprocessor lines may stand here,
// because the resource compiler reads it too.
#ifndef VELDRAN_RESOURCE_H
#define VELDRAN_RESOURCE_H

// ---- Commands: menu items, accelerators, the palette's tools ----
// File menu
#define kCmdSaveAsPicture 101
#define kCmdPrintSetup 103
#define kCmdPrint 104
#define kCmdImport 106
#define kCmdExport 107
#define kCmdCompactMapFiles 109
#define kCmdPreferences 111
#define kCmdAdministrator 112
#define kCmdExit 114
// Edit menu
#define kCmdUndo 201
#define kCmdCut 203
#define kCmdCopy 204
#define kCmdPaste 205
#define kCmdClear 206
#define kCmdInsertPictureObject 208
#define kCmdMakeNewPolygon 210
#define kCmdMakeNewPolyline 211
#define kCmdPolylinePolygon 212
// View menu; Zoom In and Zoom Out come only from keys and the scale pop-up
#define kCmdGoToView 301
#define kCmdGoToPreviousView 302
#define kCmdSetScale 303
#define kCmdGoToLatLong 304
#define kCmdCenterOnFocusPoint 305
#define kCmdSaveCurrentView 307
#define kCmdEditViews 308
#define kCmdEntryView 309
#define kCmdRedraw 318
#define kCmdZoomIn 320
#define kCmdZoomOut 321
// List menu
#define kCmdSearch 401
#define kCmdShowSearchCollection 402
#define kCmdCopyToSearchCollection 403
#define kCmdLayerList 405
#define kCmdMapList 406
// Objects menu
#define kCmdObjectSettings 501
#define kCmdSegmentSettings 502
#define kCmdMoveObjectsToLayer 505
#define kCmdMoveObjectsToMap 506
// Sharing menu
#define kCmdAboutSharing 601
// Help menu
#define kCmdContents 701
#define kCmdSearchForHelpOn 702
#define kCmdHowToUseHelp 703
#define kCmdAboutVeldran 705
// The repair menu (kMenuDodoDar); its commands are the ones of hundred 9
#define kCmdDodoDarFirst 900
#define kCmdRecoverDeletedObjects 901
#define kCmdLayerObjFileToText 903
#define kCmdLayerObjFileToNewLayer 904
#define kCmdAddSm2FilesToMap 906
#define kCmdExportBna 908
#define kCmdConnectTwoPolylines 909
#define kCmdDodoDarLast 999
// Objects > Color: colour i (1-16) is kCmdColorFirst + i - 1; Other... the custom colour
#define kCmdColorFirst 1001
#define kCmdColorLast (kCmdColorFirst + 15)
#define kCmdColorOther (kCmdColorFirst + 16)
// Line thicknesses 1, 2, 4, 6, 8 and 10 pixels (dialog lists only)
#define kCmdLineThicknessFirst 1022
#define kCmdLineThicknessLast (kCmdLineThicknessFirst + 5)
// Objects > Line Style: line style i (1-10) is kCmdLineStyleSolid + i - 1
#define kCmdLineStyleSolid 1028
#define kCmdLineStyleNone 1029
#define kCmdLineStyleMedium 1030
#define kCmdLineStyleThick 1031
#define kCmdLineStyleHeavy 1032
#define kCmdLineStyleDotted 1033
#define kCmdLineStyleDashDotDot 1034
#define kCmdLineStyleDashDot 1035
#define kCmdLineStyleDashed 1036
#define kCmdLineStyleRailroad 1037
// Objects > Fill Pattern: pattern i (1-10) is kCmdFillPatternFirst + i - 1
#define kCmdFillPatternFirst 1038
#define kCmdFillPatternLast (kCmdFillPatternFirst + 9)
// Objects > Symbol: symbol character c (0-255) is kCmdSymbolFirst + c
#define kCmdSymbolFirst 2048
#define kCmdSymbolLast (kCmdSymbolFirst + 255)
// Partners' items of the Sharing menu
#define kCmdPartnerItemFirst 10000
#define kCmdPartnerItemLast 19999
// The layer list's Move menu (kMenuMoves)
#define kCmdMoveTop 16101
#define kCmdMoveUp 16102
#define kCmdMoveDown 16103
#define kCmdMoveBottom 16104
#define kCmdMoveIntoGroup 16106
#define kCmdMoveOutOfGroup 16107
// The bars' pop-up menus: an item's hundreds name its menu (kMenuPointPopup...)
#define kCmdPopupItemFirst 20000
#define kCmdPopupItemLast 20499
#define kCmdPointCopyCoordinates 20001
#define kCmdPointCoordinateFormat 20003
#define kCmdPointCenterOnFocusPoint 20005
#define kCmdPointMarkFocusPoint 20006
#define kCmdPointGoToLatLong 20007
#define kCmdPointMarkVertex 20009
#define kCmdPointMoveVertexToMarkedPoint 20010
#define kCmdPointInsertVertexAtFocusPoint 20011
#define kCmdPointDeleteVertex 20012
#define kCmdScaleCopyScale 20101
#define kCmdScaleFormat 20103
#define kCmdScaleZoomIn 20105
#define kCmdScaleZoomOut 20106
#define kCmdScaleSetScale 20108
#define kCmdReferenceCopyName 20201
#define kCmdMarkedPointCopyCoordinates 20301
#define kCmdMarkedPointCoordinateFormat 20303
#define kCmdMarkedPointMarkFocusPoint 20305
#define kCmdMarkedPointCenterOnMarkedPoint 20306
#define kCmdMarkedPointDistanceToFocusPoint 20307
#define kCmdMarkedPointRescaleToMarkedAndFocusPts 20308
#define kCmdMarkedPointClearMarkedPoint 20309
#define kCmdMarkedPointMoveVertexToMarkedPoint 20310
#define kCmdMessageCopyText 20401
#define kCmdMessageCopyObjectCoordinates 20402
#define kCmdMessageCopyObjectRecord 20403
#define kCmdMessageObjectSettings 20405
#define kCmdMessageSegmentSettings 20406
// View > Marked Point
#define kCmdMarkFocusPoint 23001
#define kCmdCenterOnMarkedPoint 23002
#define kCmdDistanceToFocusPoint 23003
#define kCmdRescaleToMarkedAndFocusPts 23004
#define kCmdClearMarkedPoint 23005
// Objects > Vertex
#define kCmdMarkVertex 23301
#define kCmdMoveVertexToMarkedPoint 23302
#define kCmdInsertVertexAtFocusPoint 23303
#define kCmdDeleteVertex 23304
// View > Reference View, Legend, Scale Bar, Time Stamp, Lat/Long Grid: each
// submenu's commands are its hundred (see kMenuReferenceView...)
#define kCmdBoxFirst kCmdReferenceViewSet
#define kCmdReferenceViewSet 23401
#define kCmdReferenceViewShow 23402
#define kCmdLegendSettings 23501
#define kCmdLegendShow 23502
#define kCmdScaleBarSettings 23601
#define kCmdScaleBarShow 23602
#define kCmdTimeStampSettings 23701
#define kCmdTimeStampShow 23702
#define kCmdLatLongGridSettings 23801
#define kCmdLatLongGridShow 23802
#define kCmdBoxLast kCmdLatLongGridShow

// ---- Menus and pop-up menus ----
// The bars' pop-up menus, each with one submenu
#define kMenuPointPopup 200
#define kMenuScalePopup 201
#define kMenuReferencePopup 202
#define kMenuMarkedPointPopup 203
#define kMenuMessagePopup 204
// The repair menu added to the menu bar when installed
#define kMenuDodoDar 900
// The View menu's box submenus, as the box commands know them
#define kMenuReferenceView 311
#define kMenuLegend 312
#define kMenuScaleBar 313
#define kMenuTimeStamp 314
#define kMenuLatLongGrid 315

// ---- Dialogs and controls: objects, preferences, geo-reference, views, layers, tools ----
// Every template's own first and third items, as the dialog runner treats
// them: item 1 (most templates' OK) takes the focus at set-up, item 3 (most
// templates' Cancel) when nothing else has it; a dialog's own names below
// say what each is in that template.
#define kDialogFirstItem 1
#define kDialogThirdItem 3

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
// The system's file dialogs' own controls (the old forms 5802 and 5803 and
// the Explorer children's placeholder stc32) keep the system's names from
// <dlgs.h>.

// Import: asking whether to stop, the same-ID options, the version 1 questions.
#define kImportProgressAlert 5600
#define kImportProgressAlertContinue 1
#define kImportProgressAlertStop 2
#define kImportProgressAlertText 4
#define kImportOptionsDialog 5805
#define kImportOptionsOK 1
#define kImportOptionsCancel 3
#define kImportOptionsReplace 4
#define kImportOptionsSkip 5
#define kImportOptionsKeepBoth 6
#define kImportOptionsQuestion 7
#define kImportOptionsKeepBothNote 8
#define kVersionOneQuestion 5900
#define kVersionOneQuestionNo 1
#define kVersionOneQuestionYes 3
#define kVersionOneQuestionText 4
#define kWhichMapQuestion 6000
#define kWhichMapQuestionExisting 1
#define kWhichMapQuestionNewMap 3
#define kWhichMapQuestionText 4
#define kWhichMapQuestionText2 5
// File > Import's Open dialog; its Explorer form adds the Options button.
#define kImportOpenTemplate 5800
#define kImportOpenExplorer 5850
#define kImportOpenOptions 11

// Export: the dialog, its fields, asking whether to stop, the Save dialog.
#define kExportDialog 5804
#define kExportExport 1
#define kExportCancel 3
#define kExportHelp 4
#define kExportSelection 5
#define kExportCollection 6
#define kExportQIE 7
#define kExportSimplePoint 8
#define kExportGenerate 9
#define kExportFields 10
#define kExportWhatBox 11
#define kExportFormatBox 12
#define kExportSimpleTextBox 13
#define kExportGenerateNote 14
#define kExportFieldsDialog 5806
#define kExportFieldsOK 1
#define kExportFieldsCancel 3
#define kExportFieldsHelp 4
#define kExportFieldsObjectName 5
#define kExportFieldsLayerName 6
#define kExportFieldsMapName 7
#define kExportFieldsSymbol 8
#define kExportFieldsColor 9
#define kExportFieldsID 10
#define kExportFieldsNote 11
#define kExportStopAlert 5601
#define kExportStopAlertContinue 1
#define kExportStopAlertStop 2
#define kExportStopAlertText 4
#define kExportSaveTemplate 5801
#define kExportSaveExplorer 5851

// Search Criteria.
#define kSearchCriteriaDialog 200
#define kSearchCriteriaSearch 1
#define kSearchCriteriaCancel 3
#define kSearchCriteriaHelp 4
#define kSearchCriteriaCriterion 5
#define kSearchCriteriaName 6
#define kSearchCriteriaDistance 7
#define kSearchCriteriaUnits 8
#define kSearchCriteriaOf 9
#define kSearchCriteriaReference 10
#define kSearchCriteriaLayersChoice 11
#define kSearchCriteriaMapsChoice 12
#define kSearchCriteriaLayersCount 13
#define kSearchCriteriaAllLayers 14
#define kSearchCriteriaMapsCount 15
#define kSearchCriteriaAllMaps 16
#define kSearchCriteriaLayersList 17
#define kSearchCriteriaMapsList 18
#define kSearchCriteriaMode 19
#define kSearchCriteriaLayerCheckColumn 20
#define kSearchCriteriaLayerNameColumn 21
#define kSearchCriteriaMapCheckColumn 22
#define kSearchCriteriaMapNameColumn 23
#define kSearchCriteriaLayerGroup 24

// Search Collection and the pictures of its rows' object types.
#define kSearchCollectionDialog 300
#define kSearchCollectionShow 1
#define kSearchCollectionClose 3
#define kSearchCollectionHelp 4
#define kSearchCollectionIntersections 5
#define kSearchCollectionAddresses 6
#define kSearchCollectionCount 7
#define kSearchCollectionList 8
#define kSearchCollectionNameColumn 9
#define kSearchCollectionLayerColumn 10
#define kSearchCollectionPlaceColumn 11
#define kSearchCollectionStoppedNote 12
#define kSearchCollectionSave 13
#define kSearchCollectionLoad 14
#define kSearchCollectionShowAll 15
#define kSearchCollectionShowZoom 16
#define kSearchCollectionHideOthers 17
#define kSearchPointBitmap 140
#define kSearchPolygonBitmap 141
#define kSearchPolylineBitmap 142
#define kSearchRectBitmap 143
#define kSearchCircleBitmap 144
#define kSearchPictureBitmap 145
#define kSearchTextBitmap 146

// Search collection files: the Save and Load dialogs (old forms and
// Explorer children), the load's three ways, asking whether to stop.
#define kQSCSaveTemplate 5802
#define kQSCLoadTemplate 5803
#define kQSCSaveExplorer 5852
#define kQSCLoadExplorer 5853
#define kQSCReplace 13
#define kQSCAdd 14
#define kQSCIntersect 15
#define kQSCSaveStopAlert 5602
#define kQSCLoadStopAlert 5603
#define kQSCStopAlertContinue 1
#define kQSCStopAlertStop 4
#define kQSCStopAlertText 5

// Intersections and Addresses.
#define kIntersectionsDialog 400
#define kIntersectionsShow 1
#define kIntersectionsCancel 3
#define kIntersectionsHelp 4
#define kIntersectionsList 5
#define kIntersectionsCount 6
#define kIntersectionsName 7
#define kIntersectionsLayer 8
#define kIntersectionsMap 9
#define kIntersectionsNameColumn 10
#define kIntersectionsLayerColumn 11
#define kIntersectionsPlaceColumn 12
#define kIntersectionsStoppedNote 13
#define kIntersectionsAllLayers 14
#define kIntersectionsShowZoom 15
#define kAddressDialog 500
#define kAddressShow 1
#define kAddressCancel 3
#define kAddressHelp 4
#define kAddressList 5
#define kAddressName 6
#define kAddressLayer 7
#define kAddressMap 8
#define kAddressDashColumn 9
#define kAddressShowZoom 10

// Print, the print job's cancel dialog ("PrintCancel"), Save as Picture.
#define kPrintDialog 5300
#define kPrintOkItem 1
#define kPrintCancelItem 3
#define kPrintHelpItem 4
#define kPrintWidthItem 5
#define kPrintHeightItem 6
#define kPrintInchesItem 7
#define kPrintCentimetresItem 8
#define kPrintScaleItem 10
#define kPrintPageSizeItem 11
#define kPrintPageCountItem 12
#define kPrintAllBlackItem 14
#define kPrintSelectedOnlyItem 15
#define kPrintAbortCancelItem 2
#define kPrintAbortStatusItem 3
#define kSavePictureTemplate 5500
#define kSavePictureExplorer 5550
#define kSavePrintModeItem 11
#define kSaveSelectedOnlyItem 12

// The layer and map choosers.
#define kSelectLayersDialog 4000
#define kSelectLayersSelect 1
#define kSelectLayersCancel 3
#define kSelectLayersHelp 4
#define kSelectLayersList 5
#define kSelectLayersCheckColumn 6
#define kSelectLayersNameColumn 7
#define kSelectLayersAll 8
#define kPickLayerDialog 4001
#define kPickLayerSelect 1
#define kPickLayerCancel 3
#define kPickLayerList 4
#define kMoveToLayerDialog 4002
#define kMoveToLayerMove 1
#define kMoveToLayerCancel 3
#define kMoveToLayerList 4
#define kMoveToMapDialog 4003
#define kMoveToMapSelect 1
#define kMoveToMapCancel 3
#define kMoveToMapList 4

// Segment Settings: shown (5000, 5001) or edited (5002, 5003), the address
// sides West/East (5000, 5002) or North/South (5001, 5003); side 1 is West
// or North.
#define kSegmentSettingsDialog 5000
#define kSegmentSettingsNorthSouth 5001
#define kSegmentSettingsEditDialog 5002
#define kSegmentSettingsEditNorthSouth 5003
#define kSegmentSettingsOK 1
#define kSegmentSettingsCancel 3
#define kSegmentSettingsHelp 4
#define kSegmentSettingsSegment 6
#define kSegmentSettingsSegmentCount 7
#define kSegmentSettingsShapeLabel 8
#define kSegmentSettingsShape 9
#define kSegmentSettingsName 10
#define kSegmentSettingsLayer 11
#define kSegmentSettingsMap 12
#define kSegmentSettingsFrom1 13
#define kSegmentSettingsTo1 14
#define kSegmentSettingsFrom2 15
#define kSegmentSettingsTo2 16
#define kSegmentSettingsZip1 17
#define kSegmentSettingsZip2 18
#define kSegmentSettingsSetClass 19
#define kSegmentSettingsClass 20
#define kSegmentSettingsTLID 21
#define kSegmentSettingsVersion 22
#define kSegmentSettingsPrevious 24
#define kSegmentSettingsNext 25

// Make New Polygon: combining the selected areas, or an envelope.
#define kCombinationDialog 6400
#define kCombinationOK 1
#define kCombinationCancel 3
#define kCombinationUnion 5
#define kCombinationIntersection 6
#define kCombinationDifference 7
#define kEnvelopeDialog 6300
#define kEnvelopeOK 1
#define kEnvelopeCancel 3
#define kEnvelopeRadius 5
#define kEnvelopeUnit 6

// The Map List, its confirmations, Rename Map and Map Info. The Map List's
// numbers are its own, though the Layer List's dialog reuses some of them.
#define kMapListDialog 600
#define kMapListOK 1
#define kMapListCancel 3
#define kMapListHelp 4
#define kMapListFindNewMap 5
#define kMapListMapInfo 6
#define kMapListRename 7
#define kMapListGoToMap 8
#define kMapListList 9
#define kMapListNameColumn 10
#define kMapListFolderColumn 11
#define kMapListStatusColumn 12
#define kMapListLayersColumn 13
#define kMapListRemove 14
#define kMapListSortByName 15
#define kMapListSortByPath 16
#define kMapListFindText 17
#define kMapListFindNext 18
#define kRenameMapAlert 601
#define kRenameMapAlertCancel 1
#define kRenameMapAlertContinue 3
#define kRenameMapAlertText 4
#define kRenameMapDialog 602
#define kRenameMapOK 1
#define kRenameMapCancel 3
#define kRenameMapName 4
#define kRemoveMapAlert 6100
#define kRemoveMapAlertCancel 1
#define kRemoveMapAlertOK 3
#define kRemoveMapAlertText 4
#define kMapInfoDialog 700
#define kMapInfoViewOnly 701
#define kMapInfoOK 1
#define kMapInfoCancel 3
#define kMapInfoList 5
#define kMapInfoInUse 6
#define kMapInfoCode 7
#define kMapInfoName 8
#define kMapInfoLayerColumn 9
#define kMapInfoCountColumn 10
#define kMapInfoFolder 12

// Login, password, administration and user settings.
#define kLoginDialog 7000
#define kLoginLogin 1
#define kLoginCancel 3
#define kLoginHelp 4
#define kLoginList 5
#define kPasswordDialog 7100
#define kPasswordOK 1
#define kPasswordCancel 3
#define kPasswordUser 4
#define kPasswordEntry 5
#define kAdministratorDialog 7200
#define kAdministratorDone 1
#define kAdministratorHelp 4
#define kAdministratorDelete 5
#define kAdministratorSettings 6
#define kAdministratorNewUser 7
#define kAdministratorList 8
#define kAdministratorNameColumn 9
#define kAdministratorAccessColumn 10
#define kAdministratorStop 11
#define kStopAdministrationAlert 7201
#define kStopAdministrationCancel 1
#define kStopAdministrationContinue 3
#define kStopAdministrationText 40
#define kUserSettingsDialog 7300
#define kAdminSettingsDialog 7301
#define kUserSettingsOK 1
#define kUserSettingsCancel 3
#define kUserSettingsName 4
#define kUserSettingsPassword 5
#define kUserSettingsBrowse 6
#define kUserSettingsEdit 7
#define kUserSettingsCode 8
#define kBeginAdministrationAlert 7400
#define kResumeAdministrationAlert 7401
#define kAdministrationAlertCancel 1
#define kAdministrationAlertContinue 3

// Compact Map Files: the confirmation and asking whether to stop.
#define kCompactConfirmDialog 3000
#define kCompactConfirmOK 1
#define kCompactConfirmCancel 3
#define kCompactStopAlert 5700
#define kCompactStopAlertContinue 1
#define kCompactStopAlertStop 4

// The map tables: Edit Which Map?, and Find New Map's Open dialog.
#define kEditWhichMapDialog 4600
#define kEditWhichMapSelect 1
#define kEditWhichMapCancel 3
#define kEditWhichMapHelp 4
#define kEditWhichMapList 5
#define kFindNewMapDialog 4900
#define kFindNewMapExplorer 4950

// The progress dialog of long operations.
#define kProgressTemplate 2900
#define kProgressTextItem 1
#define kProgressStopItem 2
#define kProgressBarItem 3

// The Open dialogs that find a partner's missing program or document.
#define kFindApplicationDialog 10000
#define kFindDocumentDialog 10001

// Start-up and shutdown: the greeting ("Greet") and its picture, the exit
// questions.
#define kGreetOK 1
#define kGreetSplash 2
#define kGreetingBitmap 128
#define kExitAlert 7500
#define kExitAlertOK 1
#define kExitAlertCancel 2
#define kTemporaryObjectsAlert 6200
#define kTemporaryObjectsCancel 1
#define kTemporaryObjectsExit 3

// Two dialog numbers of the program family that this program has no
// template for; a dialog stack handed over with either still asks the
// help file for their shared topic.
#define kFamilyTopicDialog 7600
#define kFamilyTopicTwinDialog 7700

// The help window: its controls and its texts (dialog texts 10000 + n)
#define kHelpWindowContents 10
#define kHelpWindowIndex 11
#define kHelpWindowBack 12
#define kHelpWindowFind 20
#define kHelpWindowList 21
#define kHelpWindowTopicTitle 30
#define kHelpWindowTopicText 31
#define kHelpWindowTitleText 10030
#define kHelpWindowContentsText 10031
#define kHelpWindowIndexText 10032
#define kHelpWindowBackText 10033

// ---- Bitmaps, cursors and icons ----
// The bars' pop-up marker
#define kBitmapPopupMark 150
// Tool buttons: normal, pressed and current, each + the tool's value
#define kBitmapToolNormal 1500
#define kBitmapToolPressed 1600
#define kBitmapToolCurrent 1700
// Map cursors, + the tool's value; the Slide tool's open hand and the
// Measure tool's crosshair also serve the floating boxes
#define kCursorTool 1000
#define kCursorOpenHand (kCursorTool + 1)
#define kCursorCrosshair (kCursorTool + 5)
#define kCursorClosedHand 2001

// "Extend Map?": an object moved or placed beyond its map's border.
#define kExtendMapAlert 4700
#define kExtendMapAlertOK 1
#define kExtendMapAlertText 4
#define kExtendMapAlertUndoText 5

#endif

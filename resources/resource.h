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

// ---- Dialogs and controls: import, export, search, output, editing, maps, users, tables, partners, start-up ----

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

#endif

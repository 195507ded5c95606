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

// ---- Bitmaps, cursors and icons ----

#endif

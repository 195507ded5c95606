// The program's messages by number: message n is string 25000 + n of the
// string tables in the .rc files beside this header, and GetMessageString(n)
// loads it. Each number has one name here and nowhere else; a test loads
// every row's string, so a name without a message fails the build's tests.
// The text after each row is the start of its message.
#ifndef VELDRAN_MESSAGE_NUMBERS_H
#define VELDRAN_MESSAGE_NUMBERS_H

#define VELDRAN_MESSAGE_NUMBERS(M) \
  M(kMsgNameTaken, 1) /* "The map name you have entered is already being used as the na..." */ \
  M(kMsgInUse, 2) /* "In Use" */ \
  M(kMsgNotInUse, 3) /* "Not In Use" */ \
  M(kMsgNotFound, 4) /* "Not Found" */ \
  M(kMsgNameInUse, 6) /* "The name you have entered is already in use in the layer list." */ \
  M(kMsgUntitled, 10) /* "untitled" */ \
  M(kSearchingLayerMessage, 11) /* "Searching layer: %s, %s [ESC to stop]." */ \
  M(kMsgSortingCollection, 12) /* "Sorting search collection (%ld objects)." */ \
  M(kSortingIntersectionsMessage, 13) /* "Sorting intersections." */ \
  M(kMsgGoToLatLong, 16) /* "Go to Lat/Long" */ \
  M(kMsgCircleSizeTitle, 17) /* "Circle Size/Position" */ \
  M(kMsgPolylineSizeTitle, 18) /* "Polyline Size/Position" */ \
  M(kMsgPolygonSizeTitle, 19) /* "Polygon Size/Position" */ \
  M(kMsgRectangleSizeTitle, 20) /* "Rectangle Size/Position" */ \
  M(kMsgPictureSizeTitle, 21) /* "Picture Size/Position" */ \
  M(kMsgTextSizeTitle, 22) /* "Text Size/Position" */ \
  M(kMsgPointPositionTitle, 23) /* "Point Position" */ \
  M(kMsgLengthLabel, 24) /* "Length:" */ \
  M(kMsgPlacesLayer, 25) /* "Places" */ \
  M(kMsgRectangle, 26) /* "Rectangle" */ \
  M(kMsgCircle, 27) /* "Circle" */ \
  M(kMsgPolygon, 28) /* "Polygon" */ \
  M(kMsgPolyline, 29) /* "Polyline" */ \
  M(kClipboardUnreadableMessage, 31) /* "Technical error: Unable to read picture from clipboard." */ \
  M(kClipboardNoMemoryMessage, 32) /* "Not enough memory to read picture from clipboard." */ \
  M(kMsgTooManyPictures, 33) /* "There are too many pictures with that name in this map's folder." */ \
  M(kMsgPictureInFolder, 34) /* "Please choose a picture file that is not already in this map'..." */ \
  M(kMsgLabelTrouble, 35) /* "Technical Error: Trouble labelling object." */ \
  M(kMsgUnknownObjectType, 36) /* "Technical error while drawing: Unknown object type: %ld" */ \
  M(kMsgDrawingLayer, 37) /* "Drawing layer: %s, %s (%%hd %%%%) [press ESC or click to canc..." */ \
  M(kMsgObjectNotReadable, 38) /* "An object was found that cannot be read by this version of VE..." */ \
  M(kMsgNameTooLong, 39) /* "Technical Error: New name/prefix too long in FSSetObjectName()." */ \
  M(kMsgTextTooLong, 40) /* "Technical Error: New text too long in FSSetObjectText()." */ \
  M(kMsgTooManySegments, 41) /* "Technical Error: Too many segments in FSInitObjectSegments()." */ \
  M(kMsgSummaryNotFound, 42) /* "Technical Error: Summary record not found." */ \
  M(kMsgTopLevelFolder, 43) /* "You cannot run VELDRAN from the top-level directory of a disk..." */ \
  M(kMsgPlacesObjectGone, 44) /* "You have removed an object from the Places layer.  Other obje..." */ \
  M(kMsgAliasTargetMissing, 46) /* "Technical Error: The original object for the given alias coul..." */ \
  M(kMsgGeoSamePlace, 47) /* "You seem to have placed the two points at the exact same loca..." */ \
  M(kMsgGeoRightButWest, 48) /* "You have placed point 2 to the right of point 1, but the long..." */ \
  M(kMsgGeoLeftButEast, 49) /* "You have placed point 2 to the left of point 1, but the longi..." */ \
  M(kMsgGeoBelowButNorth, 50) /* "You have placed point 2 below point 1, but the latitude value..." */ \
  M(kMsgGeoAboveButSouth, 51) /* "You have placed point 2 above point 1, but the latitude value..." */ \
  M(kMsgPlacePoint1, 52) /* "Click to position point 1." */ \
  M(kMsgReplacePoint1, 56) /* "Click to reposition point 1." */ \
  M(kMsgReplacePoint2, 57) /* "Click to reposition point 2." */ \
  M(kMsgPoint1Title, 58) /* "Set the Lat/Long for Point 1" */ \
  M(kMsgPoint2Title, 59) /* "Set the Lat/Long for Point 2" */ \
  M(kMsgNoIACParameter, 61) /* "VELDRAN: couldn't retrieve IAC parameter: %s" */ \
  M(kMsgTooManySharingMenus, 64) /* "VELDRAN: too many sharing sub-menus" */ \
  M(kMsgCannotBringForward, 65) /* "Unable to bring application forward." */ \
  M(kMsgShownObjectsNotFound, 66) /* "One or more of the objects to be shown were not found." */ \
  M(kMsgImportWrapper, 74) /* "%s  While importing line %ld." */ \
  M(kMsgExpectedType, 75) /* "Import error: expected type: " */ \
  M(kMsgKindOpen, 76) /* "open brace '{'" */ \
  M(kMsgKindClose, 77) /* "close brace '}'" */ \
  M(kMsgKindSignature, 78) /* "signature" */ \
  M(kMsgKindString, 79) /* "string" */ \
  M(kMsgKindNumber, 80) /* "number" */ \
  M(kMsgKindOther, 81) /* "other" */ \
  M(kMsgStringTooLong, 82) /* "String too long." */ \
  M(kMsgSignatureShort, 83) /* "Signature too short." */ \
  M(kMsgSignatureLong, 84) /* "Signature too long." */ \
  M(kMsgUnknownConstant, 85) /* "Unrecognized constant in file: %s." */ \
  M(kMsgInvalidAttribute, 86) /* "Invalid segment attribute number." */ \
  M(kMsgNewerVersion, 87) /* "Format requires a newer version of VELDRAN." */ \
  M(kMsgUnknownType, 88) /* "Unrecognized object type in import." */ \
  M(kMsgCreatingLayer, 89) /* "Creating layer: ""%s""." */ \
  M(kMsgCreatingMap, 90) /* "Creating map: ""%s""." */ \
  M(kMsgCreatingLayerFile, 91) /* "Creating layer file ""%s"" on map ""%s""." */ \
  M(kMsgImportError, 92) /* "Import error." */ \
  M(kMsgSkippedLocked, 93) /* "One or more of the objects being imported were skipped becaus..." */ \
  M(kMsgNoDiskSpace, 94) /* "Not enough disk space to complete import." */ \
  M(kMsgNoMemory, 95) /* "Not enough memory to complete import." */ \
  M(kMsgImportCaption, 96) /* "VELDRAN Import" */ \
  M(kMsgImportingFile, 97) /* "Importing file: %s." */ \
  M(kMsgCannotOpen, 98) /* "Unable to open import file." */ \
  M(kMsgCannotClosePass, 99) /* "Unable to close import pass file." */ \
  M(kMsgCannotOpenLayerFile, 100) /* "Could not find/open layer file ""%s"" (map ""%s"").   (See th..." */ \
  M(kMsgTooManyLayers, 101) /* "There are too many layers with the name ""%s"" to create another." */ \
  M(kMsgTooManyLayerFiles, 104) /* "There are too many layer file names starting with ""%s"" on t..." */ \
  M(kMsgTooManyMaps, 105) /* "There are too many maps with the name ""%s"" to create another." */ \
  M(kMsgTooManyMapFolders, 106) /* "There are too many map directories with the name ""%s"" to cr..." */ \
  M(kMsgCannotCreateLayer, 114) /* "Unable to create layer during import." */ \
  M(kMsgOldFormatError, 115) /* "Error importing old-format file." */ \
  M(kMsgLayersCreated, 116) /* "One or more new layers were created during import." */ \
  M(kPagesMessage, 117) /* " pgs" */ \
  M(kPrintingAbortedMessage, 121) /* "Printing aborted." */ \
  M(kNoClipboardMessage, 122) /* "Unable to open the clipboard." */ \
  M(kMsgNotNearSegment, 123) /* "The Focus Point is not near a segment of the selected object." */ \
  M(kMsgMarkedPointLabel, 128) /* "Marked Pt: " */ \
  M(kMsgDrawing, 129) /* "Drawing" */ \
  M(kMsgReferenceLabel, 132) /* "Ref: " */ \
  M(kMsgDrawTime, 133) /* "Draw time in seconds: %f" */ \
  M(kMsgFontMissing, 135) /* "The VELDRAN font is not installed in your System.  Without th..." */ \
  M(kHelpFailedMessage, 136) /* "Unable to activate help." */ \
  M(kMsgTooManyTimers, 138) /* "VELDRAN will be unable to flash the Focus Point because too m..." */ \
  M(kMsgSquare, 139) /* "sq " */ \
  M(kMsgWidth, 140) /* "width" */ \
  M(kMsgHeight, 141) /* "height" */ \
  M(kMsgLength, 142) /* "length" */ \
  M(kMsgRadius, 143) /* "radius" */ \
  M(kMsgUndoLocked, 144) /* "Can't undo because one or more edited layers have since been ..." */ \
  M(kDuplicateViewMessage, 147) /* "There is already a view with that name on this map." */ \
  M(kNoMemoryForViewMessage, 148) /* "Not enough memory to save a view." */ \
  M(kMsgDistanceWord, 149) /* "distance" */ \
  M(kMapNotDrawnForViewMessage, 150) /* "The map is not fully drawn yet.  Let it finish drawing, then ..." */ \
  M(kNoMapForViewMessage, 151) /* "There is no map to associate a view with." */ \
  M(kEmptyViewNameMessage, 152) /* "A view needs a name." */ \
  M(kOutOfMemoryMessage, 153) /* "Not enough memory to complete this operation.  You may want t..." */ \
  M(kCompactingLayerMessage, 158) /* "Compacting layer ""%s"" (map ""%s"")." */ \
  M(kMsgRemovingDeleted, 159) /* "Removing deleted objects." */ \
  M(kCopyingMessage, 160) /* "Copying objects." */ \
  M(kMsgCreatingSM2Index, 161) /* "Creating 'SM2' index." */ \
  M(kCompactingCaptionMessage, 164) /* "Compacting Map Files" */ \
  M(kLowSpaceMessage, 165) /* "One or more map files could not be compacted due to low disk ..." */ \
  M(kMsgUnknownExportType, 166) /* "Technical error while exporting: Unknown object type: %ld" */ \
  M(kToolHelpMessage, 168) /* "Use to select map objects (drag to select several)." */ \
  M(kUntitledMessage, 190) /* "untitled" */ \
  M(kMsgHelpIndexKey, 191) /* "help index" */ \
  M(kMsgSharingMenuKey, 192) /* "sharing menu" */ \
  M(kPlusAliasesMessage, 193) /* "        { plus %ld aliases }" */ \
  M(kPlusOneAliasMessage, 194) /* "        { plus 1 alias }" */ \
  M(kMsgInstructions, 195) /* "Move bar to specify most zoomed-out scale at which this layer..." */ \
  M(kMsgDrawIncomplete, 199) /* "[DRAW INCOMPLETE] " */ \
  M(kMsgHeaderTexts, 200) /* "Show objects, along with their names." */ \
  M(kMsgCurrentScale, 206) /* "current scale: " */ \
  M(kMsgRestoreDefaultsHelp, 207) /* "Restore the layer settings of all layers to their default set..." */ \
  M(kMsgLabels, 300) /* "Show Layer" */ \
  M(kLayersCheckedMessage, 400) /* "(%ld layers checked)" */ \
  M(kMapsCheckedMessage, 402) /* "(%ld maps checked)" */ \
  M(kUserNameMessage, 500) /* "User" */ \
  M(kOwnMapSuffixMessage, 501) /* "'s map" */ \
  M(kBrowseMessage, 502) /* "Browse" */ \
  M(kEditMessage, 503) /* "Edit" */ \
  M(kMsgTemporaryLayer, 505) /* "Temporary Layer" */ \
  M(kUserCodeMessage, 506) /* "USER" */ \
  M(kMsgExporting, 507) /* "Exporting..." */ \
  M(kQSCSavingMessage, 508) /* "Saving..." */ \
  M(kQSCLoadingMessage, 509) /* "Loading..." */ \
  M(kQSCNotFoundMessage, 510) /* "One or more of the objects to be loaded into the search colle..." */ \
  M(kAliasOriginalMissingMessage, 511) /* "Technical Error: For one or more of the alias objects to be s..." */ \
  M(kNoSelectionMessage, 512) /* "You cannot search based on the currently selected objects, si..." */ \
  M(kNoCollectionMessage, 513) /* "You cannot search based on the previous search collection, si..." */ \
  M(kNoMarkedPointMessage, 514) /* "You cannot search based on the Marked Point since no point is..." */ \
  M(kSearchProgressMessage, 515) /* "Searching (%s, %s) (%hd%%) [ESC to stop]" */ \
  M(kWrongTypeMessage, 516) /* "Object for envelope is not of the proper type." */ \
  M(kMsgZoneObjectNotFound, 517) /* "Object for envelope zone not found on map." */ \
  M(kMsgPolygonRefused, 519) /* "In this version of VELDRAN, the Make New Polygon function can..." */ \
  M(kMsgNoPolygonPlace, 520) /* "Cannot create a polygon because the User Map and/or Temporary..." */ \
  M(kMsgEnvelopeName, 521) /* "envelope" */ \
  M(kMsgUnionName, 522) /* "union" */ \
  M(kMsgIntersectionName, 523) /* "intersection" */ \
  M(kMsgNoPoints, 524) /* "The resulting polygon has no points." */ \
  M(kMsgSameID, 525) /* "Modification cannot be completed because there is already an ..." */ \
  M(kMsgIDClash, 526) /* "One or more of the selected objects could not be moved becaus..." */ \
  M(kMsgThematic, 527) /* "THEMATIC" */ \
  M(kAdminNameMessage, 528) /* "Administrator" */ \
  M(kAdminPasswordMessage, 529) /* "admin" */ \
  M(kSingleUserMapMessage, 531) /* "User's Map" */ \
  M(kMsgTooManySameNames, 532) /* "There are too many files with the same name." */ \
  M(kNameTakenMessage, 533) /* "A user with that name already exists." */ \
  M(kMsgNoPolylinePlace, 535) /* "Cannot create a polyline because the User Map and/or Temporar..." */ \
  M(kMsgPolylineRefused, 536) /* "In this version of VELDRAN, the Make New Polyline function ca..." */ \
  M(kMsgMiscellaneousLayer, 540) /* "Miscellaneous" */ \
  M(kMsgMiscellaneousBase, 541) /* "MISCELL" */ \
  M(kMsgMajorRoadsLayer, 542) /* "Roads (Major)" */ \
  M(kMsgMajorRoadsBase, 543) /* "MAJROADS" */ \
  M(kMsgBlockGroupsLayer, 544) /* "Census Block Groups" */ \
  M(kMsgBlockGroupsBase, 545) /* "CENSUSB" */ \
  M(kMsgSharedMenuOwnerMissing, 547) /* "Technical Error: Shared menu owner not found." */ \
  M(kMsgFriendNotFound, 549) /* "Friend not found in SaveRunningFriendViewer()." */ \
  M(kMsgUpdatePartner, 550) /* "You must update your version of %s before using it with this ..." */ \
  M(kUsersFolderMessage, 551) /* "USERS" */ \
  M(kViewsFolderMessage, 552) /* "VIEWS" */ \
  M(kSearchesFolderMessage, 553) /* "SEARCHES" */ \
  M(kMsgUserMapFolder, 554) /* "USERMAP" */ \
  M(kMsgFriendsFolder, 555) /* "FRIENDS" */ \
  M(kGuestNameMessage, 556) /* "Guest" */ \
  M(kGuestFolderMessage, 557) /* "GUEST" */ \
  M(kEntireMapViewMessage, 558) /* "<entire map>" */ \
  M(kAdminMapNameMessage, 560) /* "AdminMap" */ \
  M(kLayerNotFoundMessage, 565) /* "Layer not found." */ \
  M(kMsgGraphicsOverride, 566) /* "Your graphical changes will not show on the map while the giv..." */ \
  M(kMsgChangeLayersLocked, 567) /* "One or more of the selected objects could not be changed beca..." */ \
  M(kMsgChangeNoPermissionMany, 568) /* "One or more of the selected objects could not be changed beca..." */ \
  M(kMsgChangeMapsLocked, 569) /* "One or more of the selected objects could not be changed beca..." */ \
  M(kMsgChangeThematicMany, 570) /* "One or more of the selected objects could not be changed beca..." */ \
  M(kMsgChangeNotEditableMany, 571) /* "One or more of the selected objects could not be changed beca..." */ \
  M(kMsgGoneNotInUse, 573) /* "The map to be shown is not visible because it is not in use." */ \
  M(kMsgGoneNoLayerShown, 574) /* "The map to be shown is not visible because none of its layers..." */ \
  M(kNotFoundToRename, 575) /* "Object to be renamed not found on map." */ \
  M(kAdminMapFolderMessage, 576) /* "ADMINMAP" */ \
  M(kQSCDefaultNameMessage, 577) /* "collectn.qsc" */ \
  M(kIncorrectPasswordMessage, 578) /* "Incorrect password." */ \
  M(kMsgCompassLetters, 579) /* "N S W E " */ \
  M(kMsgCompassAbbreviations, 580) /* "N. S. W. E. NE NW SE SW " */ \
  M(kMsgChangeLayerLocked, 581) /* "The selected object could not be changed because its layer is..." */ \
  M(kMsgNoEditPermission, 582) /* "The selected object could not be changed because you do not h..." */ \
  M(kMsgChangeMapLocked, 583) /* "The selected object could not be changed because its map is l..." */ \
  M(kMsgChangeThematic, 584) /* "The selected object could not be changed because its layer is..." */ \
  M(kMsgChangeNotEditable, 585) /* "The selected object could not be changed because it cannot be..." */ \
  M(kMsgDeleteLayersLocked, 587) /* "One or more of the selected objects could not be deleted beca..." */ \
  M(kMsgDeleteNoPermissionMany, 588) /* "One or more of the selected objects could not be deleted beca..." */ \
  M(kMsgDeleteOnLockedLayer, 589) /* "The selected object could not be deleted because its layer is..." */ \
  M(kMsgDeleteNoPermissionOne, 590) /* "The selected object could not be deleted because you do not h..." */ \
  M(kViewMapMissingMessage, 591) /* "The map associated with this view is not available." */ \
  M(kMsgMapNotFound, 592) /* "The map to be added was not found." */ \
  M(kMsgDeleteOneMapAtATime, 593) /* "You can only delete objects from one map at a time." */ \
  M(kMsgDeleteOwnerNotRunning, 594) /* "The selected objects cannot be deleted because the applicatio..." */ \
  M(kMapMissingMessage, 595) /* "One or more objects could not be shown because the map %s is ..." */ \
  M(kMsgDeleteMapsLocked, 596) /* "The selected objects could not be deleted because their map i..." */ \
  M(kMsgDeleteMapLocked, 597) /* "The selected object could not be deleted because its map is l..." */ \
  M(kAddingAlternateNamesMessage, 598) /* "Adding alternate names to Search Collection [ESC to stop]." */ \
  M(kMsgMinimumPoints, 599) /* "This object already has the minimum number of points allowed." */ \
  M(kMsgAnchorPoint, 600) /* "This is an anchor point of the selected object, and cannot be..." */ \
  M(kSavingPictureMessage, 601) /* "Saving Picture File" */ \
  M(kPressEscMessage, 602) /* "Press ESC to cancel." */ \
  M(kShowScaleMessage, 604) /* "4500" */ \
  M(kStoppedUsersFolderMessage, 605) /* "USERSX" */ \
  M(kMsgRangeNote, 606) /* "The changes you made to the scales at which this layer is vis..." */ \
  M(kMsgNamesNote, 607) /* "The change you made to the scale at which names for this laye..." */ \
  M(kMsgDotsNote, 608) /* "The change you made to the scale at which symbols on this lay..." */ \
  M(kMsgExtraMapsFolder, 609) /* "XTRAMAPS" */ \
  M(kMsgDeleteOwnerRefusesMany, 611) /* "The selected objects could not be deleted because the applica..." */ \
  M(kMsgDeleteOwnerRefusesOne, 612) /* "The selected object could not be deleted because the applicat..." */ \
  M(kMsgDuplicateLayerFile, 613) /* "The layer ""%s"" is represented on the map ""%s"" by both the..." */ \
  M(kMoveSelectedCaption, 614) /* "Move Selected Objects to Map..." */ \
  M(kMsgMoveToMap, 615) /* "Move to Map..." */ \
  M(kAssociateViewMessage, 616) /* "Associate View with Map..." */ \
  M(kMsgCDMapsFolder, 618) /* "CDMAPS" */ \
  M(kMsgAddingCDMaps, 619) /* "Adding maps in \"%s\" from CD drive %s." */ \
  M(kMsgEmptyFile, 620) /* "The selected QIE file is empty." */ \
  M(kMsgNotLineOrPolygon, 621) /* "One or more of the selected objects is not a polyline or poly..." */ \
  M(kMsgNoUserMap, 622) /* "Could not complete the import because the User's Map could no..." */ \
  M(kMsgTotal, 623) /* "total" */ \
  M(kMsgFile, 624) /* "File" */ \
  M(kMsgFolder, 625) /* "Folder" */ \
  M(kMsgGenFolder, 626) /* "GENFILES" */ \
  M(kMsgTooManySets, 627) /* "There are too many files in the GENFILES folder to make any m..." */ \
  M(kLegendPictureMessage, 628) /* "legend.bmp" */ \
  M(kLegendTitleMessage, 629) /* "Legend" */ \
  M(kMsgBadVectorName, 630) /* "The name you have entered is not valid for a vector object." */ \
  M(kPartnerLegendPictureMessage, 631) /* "legend2.bmp" */ \
  M(kMsgObjectsProcessed, 632) /* "objects processed [ESC to stop]" */ \
  M(kMsgDifferenceName, 633) /* "difference" */ \
  M(kMsgTrainingMode, 635) /* "Map List unavailable while in training mode." */ \
  M(kNoDefaultPrinterMessage, 636) /* "Unable to find a default printer." */ \
  M(kMsgRenameOnLockedMap, 637) /* "The layer ""%s"" could not be renamed because it has objects ..." */ \
  M(kGuestMapMessage, 638) /* "Guest's Map" */ \
  M(kMsgCompassLetterN, 639) /* "N" */ \
  M(kMsgDeleteIndexedMany, 643) /* "The selected objects could not be deleted because their map i..." */ \
  M(kMsgDeleteIndexedOne, 644) /* "The selected object could not be deleted because its map is a..." */ \
  M(kMsgRenameOnIndexedMap, 645) /* "The layer ""%s"" could not be renamed because it has objects ..." */ \
  M(kMsgChangeIndexedMany, 646) /* "One or more of the selected objects could not be changed beca..." */ \
  M(kMsgChangeIndexedOne, 647) /* "The selected object could not be changed because its map is a..." */ \
  M(kMsgLayerDeleteOnIndexedMap, 648) /* "The layer ""%s"" could not be deleted because it has objects ..." */ \
  M(kMsgLayerDeleteOnLockedMap, 649) /* "The layer ""%s"" could not be deleted because it has objects ..." */ \
  M(kMsgLayerDeleteForbidden, 650) /* "The layer ""%s"" could not be deleted because the application..." */ \
  M(kMsgLayerDeleteNoPermission, 651) /* "The layer ""%s"" could not be deleted because you do not have..." */ \
  M(kMsgLayerDeleteThematic, 652) /* "The layer ""%s"" could not be deleted because a partner progr..." */ \
  M(kPictureNotSavedMessage, 660) /* "The picture was not saved completely. Any earlier file of tha..." */ \
  M(kPrintIncompleteMessage, 661) /* "The map could not be drawn completely, so the print job was c..." */ \
  M(kMsgObjectNameTooLong, 690) /* "The name you have entered is longer than the object's name ca..." */ \
  M(kMsgBeyondTheWorld, 691) /* "A latitude lies within 90 degrees of the equator and a longit..." */ \
  M(kMsgDamagedObjectRecord, 851) /* "A damaged object record was found in a map file: its stored s..." */ \
  M(kMsgUnsafeIndexEntry, 860) /* "An entry of the map index %s was skipped: it does not name a ..." */ \
  M(kMsgAddDriveMaps, 861) /* "Drive %s holds maps (\"%s\").  Add them to the map list?" */ \
  M(kMsgIndexLineTooLong, 862) /* "The map folder %s was left out of the index: its line would b..." */ \
  M(kMsgTemporaryObjectsKept, 875) /* "The objects on the temporary layer ""%s"" could not be deleted..." */ \
  M(kMsgImportWrapperFile, 877) /* "%s\n\nWhile importing line %ld of the file \"%s\"." */ \
  M(kMsgPartnerNoPermission, 880) /* "A partner's request was refused: you do not have edit-level pe..." */ \
  M(kMsgPartnerMapLocked, 881) /* "A partner's request was refused: the map \"%s\" is locked." */ \
  M(kMsgPartnerIndexedMap, 882) /* "A partner's request was refused: the map \"%s\" is an indexed..." */ \
  M(kMsgPartnerOwnerForbids, 883) /* "A partner's request was refused: the application associated w..." */ \
  M(kMsgPartnerLayerLocked, 884) /* "A partner's request was refused: the layer \"%s\" is locked." */ \
  M(kMsgPartnerLayerSkipped, 885) /* "The layer \"%s\" was not deleted from these maps, which do not..." */ \
  M(kSelectionStoppedMessage, 990) /* "Selection stopped: the selection is unchanged." */ \
  M(kSearchStoppedMessage, 991) /* "Search stopped: the Search Collection is unchanged." */ \

// Some numbers start a run of messages that the code indexes from the row's
// number (the tool help texts, the Layer List's headers, the scale labels).
enum MessageNumber : short {
#define VELDRAN_MESSAGE_NUMBER(name, number) name = number,
  VELDRAN_MESSAGE_NUMBERS(VELDRAN_MESSAGE_NUMBER)
#undef VELDRAN_MESSAGE_NUMBER
};

#endif  // VELDRAN_MESSAGE_NUMBERS_H

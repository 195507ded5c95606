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

// ---- Bitmaps, cursors and icons ----

#endif

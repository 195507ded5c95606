/*
 * Satisfies the repair menu's install and remove calls with empty bodies.
 */
#include "store/tables/shell_services_stub.h"

#include <cstdio>

#include "store/tables/current_user.h"
#include "toolbox/files/folder_items.h"

void InstallDodoDarMenu() {}
void RemoveDodoDarMenu() {}

#!/bin/bash
# object_settings_screenshot.sh BUILD_DIR TEST_EXE PICTURE.png [DISPLAY_NUMBER]
# The Object Settings dialog of a state of the sample map on a private Xvfb
# screen, photographed the way boxes_screenshot.sh photographs the boxes.
here=$(dirname "$0")
exec "$here/boxes_screenshot.sh" "$1" "$2" "$3" "${4:-44}" 'ObjectSettingsScreen.DialogOfAStateOnScreen' \
  VELDRAN_OBJECT_SETTINGS_ON_SCREEN 10

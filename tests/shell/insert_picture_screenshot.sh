#!/bin/bash
# insert_picture_screenshot.sh BUILD_DIR TEST_EXE PICTURE.png
# Edit > Insert Picture Object... in the running program over the sample
# map on a private Xvfb screen: the question, Object Settings and the
# picture on the map, each left at PICTURE-what.png (see startup_screenshot.sh).
here=$(dirname "$0")
exec "$here/startup_screenshot.sh" "$1" "$2" "$3" 'InsertPictureScreens.*'

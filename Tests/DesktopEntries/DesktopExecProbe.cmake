# Writes the desktop file's Exec text for PROGRAM to OUTPUT, as the packaging makes it.
include(${CMAKE_CURRENT_LIST_DIR}/../../packaging/DesktopExec.cmake)
tarnwick_desktop_exec("${PROGRAM}" exec)
file(WRITE "${OUTPUT}" "${exec}")

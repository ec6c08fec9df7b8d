# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT

# cmake -DBUILD_DIR=... -DPREFIX=... -DSOURCE_DIR=... -P UninstallLeavesNothing.cmake: installs
# the build into PREFIX, uninstalls it as the uninstall target does, and fails on any file or
# folder of the game's that is left. A file of the player's beside them stays.
include("${CMAKE_CURRENT_LIST_DIR}/InstallInto.cmake")
file(GLOB_RECURSE installed LIST_DIRECTORIES false "${PREFIX}/*")
list(LENGTH installed count)
if(count LESS 20)
    message(FATAL_ERROR "Only ${count} files were installed into ${PREFIX}")
endif()
file(WRITE "${PREFIX}/share/mine.txt" "not the game's")

execute_process(COMMAND "${CMAKE_COMMAND}" -DMANIFEST=${PREFIX}.manifest
    -P "${SOURCE_DIR}/cmake/Uninstall.cmake" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Uninstalling failed: ${result}")
endif()

file(GLOB_RECURSE left LIST_DIRECTORIES true "${PREFIX}/*")
set(unexpected)
# Judged below the prefix only: the folders above it (the clone's own, named askalot by git
# clone) are not the game's.
foreach(path IN LISTS left)
    file(RELATIVE_PATH relative "${PREFIX}" "${path}")
    if(relative MATCHES "askalot|Askalot" OR NOT IS_DIRECTORY "${path}")
        list(APPEND unexpected "${relative}")
    endif()
endforeach()
list(REMOVE_ITEM unexpected "share/mine.txt")
if(unexpected)
    list(JOIN unexpected "\n  " shown)
    message(FATAL_ERROR "Left after uninstalling, in ${PREFIX}:\n  ${shown}")
endif()
foreach(shared IN ITEMS bin share/applications share/icons/hicolor)
    if(NOT IS_DIRECTORY "${PREFIX}/${shared}")
        message(FATAL_ERROR "Uninstalling removed ${shared}, a folder shared with other programs")
    endif()
endforeach()
if(NOT EXISTS "${PREFIX}/share/mine.txt")
    message(FATAL_ERROR "Uninstalling removed a file that was not installed")
endif()
file(REMOVE_RECURSE "${PREFIX}" "${PREFIX}.manifest")
message(STATUS "Uninstalling removed all ${count} installed files and the game's folders.")

# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT

# cmake -DMANIFEST=<build>/install_manifest.txt -P Uninstall.cmake: removes every file the last
# cmake --install put in place, then the game's own folders (those named askalot) that are left
# empty. Folders shared with other programs (bin, share/applications...) stay.
if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} does not exist (cmake --install "
        "writes it).")
endif()
file(STRINGS "${MANIFEST}" files)
# The prefix: the deepest folder that holds every installed file. The walk below stays under it,
# so that a prefix inside a folder named askalot (a clone of the sources, say) loses nothing of
# its own.
set(prefix)
foreach(file IN LISTS files)
    get_filename_component(folder "${file}" DIRECTORY)
    if(NOT DEFINED prefix)
        set(prefix "${folder}")
    endif()
    string(FIND "${folder}/" "${prefix}/" at)
    while(NOT at EQUAL 0 AND NOT prefix STREQUAL "/" AND NOT prefix STREQUAL "")
        get_filename_component(prefix "${prefix}" DIRECTORY)
        string(FIND "${folder}/" "${prefix}/" at)
    endwhile()
endforeach()
set(folders)
foreach(file IN LISTS files)
    if(IS_SYMLINK "${file}" OR EXISTS "${file}")
        message(STATUS "Removing ${file}")
        file(REMOVE "${file}")
    endif()
    # The folders from the file's own up to the nearest one named askalot, if there is one.
    get_filename_component(folder "${file}" DIRECTORY)
    set(inside)
    set(walk "${folder}")
    while(NOT walk STREQUAL "" AND NOT walk STREQUAL "/" AND NOT walk STREQUAL "${prefix}")
        list(APPEND inside "${walk}")
        get_filename_component(name "${walk}" NAME)
        if(name STREQUAL "askalot")
            list(APPEND folders ${inside})
            break()
        endif()
        get_filename_component(walk "${walk}" DIRECTORY)
    endwhile()
endforeach()
# Deepest first, so that a folder is empty by the time it is looked at.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
    file(GLOB left "${folder}/*" "${folder}/.*")
    if(IS_DIRECTORY "${folder}" AND NOT left)
        message(STATUS "Removing ${folder}")
        file(REMOVE_RECURSE "${folder}")
    endif()
endforeach()

# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT

# cmake -DSOURCE_DIR=... -P IncludeRules.cmake: the includes that keep the folders apart, and
# fails on any other. No window includes another window's header: the window that follows is
# opened by src/app/WindowFlow, which alone knows them all. The widget helpers of src/ui include
# nothing of the start-up folder src/app, which builds on them. A new window goes in the list.
set(windows
    app/frmStart
    game/frmMain2
    learn/frmAdd
    editor/frmView
    listing/Form1
    merge/MergeWindow
    tree/KnowledgeTreeWindow
    ui/GuideWindow)

set(problems)
foreach(window IN LISTS windows)
    foreach(ending IN ITEMS .h .cpp)
        set(file "src/${window}${ending}")
        if(NOT EXISTS "${SOURCE_DIR}/${file}")
            list(APPEND problems "${file} is not there: is the list of windows up to date?")
            continue()
        endif()
        file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^#include \"")
        foreach(other IN LISTS windows)
            if(NOT other STREQUAL window AND includes MATCHES "#include \"${other}\\.h\"")
                list(APPEND problems "${file} includes the window ${other}.h")
            endif()
        endforeach()
    endforeach()
endforeach()

file(GLOB helpers "${SOURCE_DIR}/src/ui/*.h" "${SOURCE_DIR}/src/ui/*.cpp")
if(NOT helpers)
    list(APPEND problems "no widget helpers found in src/ui")
endif()
foreach(path IN LISTS helpers)
    file(STRINGS "${path}" includes REGEX "^#include \"app/")
    file(RELATIVE_PATH file "${SOURCE_DIR}" "${path}")
    foreach(line IN LISTS includes)
        list(APPEND problems "${file}: ${line}")
    endforeach()
endforeach()

if(problems)
    list(JOIN problems "\n  " shown)
    message(FATAL_ERROR "Includes across the folders' bounds:\n  ${shown}")
endif()

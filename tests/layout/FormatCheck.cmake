# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT
# cmake -DSOURCE_DIR=<tree> -P FormatCheck.cmake: fails when a C++ file of the tree's folders of
# code is not as clang-format writes it with the tree's .clang-format, and names each place.
find_program(CLANG_FORMAT NAMES clang-format)
if(NOT CLANG_FORMAT)
    message("clang-format is not installed: the format of the code is not checked")
    return()
endif()
set(patterns)
foreach(folder IN ITEMS src tests bench fuzz tools)
    list(APPEND patterns "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
endforeach()
file(GLOB_RECURSE files LIST_DIRECTORIES false ${patterns})
list(LENGTH files count)
if(count LESS 100)
    message(FATAL_ERROR "only ${count} C++ files found under ${SOURCE_DIR}")
endif()
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run -Werror ${files}
    WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "Files above are not formatted: clang-format -i them (${CLANG_FORMAT})")
endif()
message("${count} C++ files formatted")

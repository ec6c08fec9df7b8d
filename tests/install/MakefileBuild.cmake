# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT

# cmake -DSOURCE_DIR=... -DBUILD_DIR=... -P MakefileBuild.cmake: configures a fresh build with
# CMake's default generator on Linux, Unix Makefiles, and builds in parallel what is made from
# generated files (the icon's resource from its rendered PNGs, the player's guide). A Makefile
# knows how to make a generated file only in the directory whose rules make it, which Ninja
# does not show.
file(REMOVE_RECURSE "${BUILD_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BUILD_DIR}"
    -G "Unix Makefiles" -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Configuring with Unix Makefiles failed: ${result}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --parallel 4
    --target askalot_generated RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The Makefile build failed: ${result}")
endif()
file(REMOVE_RECURSE "${BUILD_DIR}")

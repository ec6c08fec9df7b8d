# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT

# cmake -DBUILD_DIR=... -DPREFIX=... -P InstallInto.cmake: installs the build afresh into PREFIX,
# as a player or a packager would with cmake --install. The list of what was installed is kept
# as PREFIX.manifest; the build's own install_manifest.txt, which the uninstall target reads,
# is left as a real install of the build made it.
file(REMOVE_RECURSE "${PREFIX}")
set(manifest "${BUILD_DIR}/install_manifest.txt")
set(kept "${BUILD_DIR}/install_manifest.txt.kept")
if(EXISTS "${manifest}")
    file(RENAME "${manifest}" "${kept}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE result)
if(EXISTS "${manifest}")
    file(RENAME "${manifest}" "${PREFIX}.manifest")
endif()
if(EXISTS "${kept}")
    file(RENAME "${kept}" "${manifest}")
endif()
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

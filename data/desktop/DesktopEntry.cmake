# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT

# Run while installing: writes the desktop entry with the full paths of the launcher and the
# player's guide under the prefix being installed to.

function(askalot_installed_path out relative)
    if(IS_ABSOLUTE "${relative}")
        set(path "${relative}")
    else()
        set(path "${CMAKE_INSTALL_PREFIX}/${relative}")
    endif()
    if(path MATCHES "[\"'`$%\\\\]")
        message(FATAL_ERROR "A desktop entry cannot name this path safely: ${path}")
    endif()
    # A path with spaces is quoted whole, as the desktop entry's Exec key asks.
    if(path MATCHES " ")
        set(path "\"${path}\"")
    endif()
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

askalot_installed_path(ASKALOT_EXEC "${ASKALOT_BINDIR}/askalot")
askalot_installed_path(ASKALOT_GUIDE "${ASKALOT_DATADIR}/askalot/guide/index.html")
configure_file("${ASKALOT_DESKTOP_IN}" "${ASKALOT_DESKTOP_OUT}" @ONLY)

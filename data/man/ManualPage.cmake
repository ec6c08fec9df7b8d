# SPDX-FileCopyrightText: 2026 The Askalot developers
# SPDX-License-Identifier: MIT

# Run while installing: writes the manual page with the full paths of the shipped knowledge file
# and the player's guide under the prefix being installed to.

# A path as roff shows it: backslashes and hyphens escaped (a hyphen would print as a dash that
# cannot be copied), never broken at a hyphenation point or at a space (an unpaddable \ , so that
# the path reads as one word), but free to break after a slash (\:), so that a long prefix still
# fits the line.
function(askalot_roff_path out relative)
    if(IS_ABSOLUTE "${relative}")
        set(path "${relative}")
    else()
        set(path "${CMAKE_INSTALL_PREFIX}/${relative}")
    endif()
    string(REPLACE "\\" "\\e" path "${path}")
    string(REPLACE "-" "\\-" path "${path}")
    string(REPLACE "/" "/\\:" path "${path}")
    string(REPLACE " " "\\ " path "${path}")
    set(${out} "\\%${path}" PARENT_SCOPE)
endfunction()

askalot_roff_path(ASKALOT_SEED "${ASKALOT_DATADIR}/askalot/objects.lst")
askalot_roff_path(ASKALOT_GUIDE "${ASKALOT_DATADIR}/askalot/guide/index.html")
configure_file("${ASKALOT_MANUAL_IN}" "${ASKALOT_MANUAL_OUT}" @ONLY)

# Run at install time (install(CODE)): writes the menu entry, whose Exec names the
# launcher by its full installed path, so that the menu starts the game whatever the
# PATH holds (root's has no games folder). The prefix is only known now: a plain install
# takes it from --prefix, the package from its own. Set before: quadh_entry_template,
# quadh_launcher_dir (bin or games, relative to the prefix), quadh_entry_dir (relative).
set(launcher "${CMAKE_INSTALL_PREFIX}/${quadh_launcher_dir}/quadh-play")
# An argument with a character that the desktop entry's rules reserve goes in quote
# marks, with " ` $ \ escaped; in the file's own escaping each backslash is doubled.
if(launcher MATCHES "[^A-Za-z0-9/._+-]")
    string(REPLACE "\\" "\\\\\\\\" launcher "${launcher}")
    foreach(reserved "\"" "`" "$")
        string(REPLACE "${reserved}" "\\\\${reserved}" launcher "${launcher}")
    endforeach()
    set(launcher "\"${launcher}\"")
endif()
file(READ "${quadh_entry_template}" entry)
string(REPLACE "@QUADH_LAUNCHER_EXEC@" "${launcher}" entry "${entry}")
set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${quadh_entry_dir}/quadh.desktop")
message(STATUS "Installing: ${target}")
file(WRITE "${target}" "${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")

#pragma once
// The user's own folders (documents, desktop, pictures) as the desktop's list
// of them names them: the line XDG_<NAME>_DIR="..." of user-dirs.dirs in
// $XDG_CONFIG_HOME (else ~/.config). Plain C++ without Qt, because the
// simulator client library reads the documents folder with it too: the
// program's Help > Edit SimConnect.cfg... and the library's open then mean
// the same file whatever the list holds.
#include <string>
#include <string_view>

// The folder that the text of a user-dirs.dirs file gives for AName
// ("DOCUMENTS"), with a leading $HOME replaced by AHome; empty when the text
// gives none. Lines may be indented; the last line of the name counts, as
// when the shell reads the file; a value in double quotes may escape
// characters with a backslash. Only the list's two forms, "$HOME/..." and an
// absolute path, name a folder.
std::string UserDirFromList(std::string_view AText, std::string_view AName, const std::string& AHome);

// The folder of AName in the user's list, else $HOME/AFallback; empty
// without a home folder.
std::string UserDir(std::string_view AName, std::string_view AFallback);

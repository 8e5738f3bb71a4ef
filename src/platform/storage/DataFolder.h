#pragma once
// Where the player's files live: $XDG_DATA_HOME/trapline, else ~/.local/share/trapline, unless
// the command line names another folder.

#include <filesystem>

namespace tl {

std::filesystem::path DefaultDataFolder();

} // namespace tl

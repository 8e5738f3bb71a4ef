/*
 * Picks the default data folder from the environment, treating an empty variable as unset, with a
 * folder under the working directory as last resort.
 */
#include "platform/storage/DataFolder.h"

#include <cstdlib>

namespace tl {

std::filesystem::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "trapline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "trapline";
    return std::filesystem::current_path() / "trapline-data";
}

} // namespace tl

// trapline: the game window, the headless simulator and the offscreen screenshot in one program.

#include "app/CommandLine.h"
#include "app/Run.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    auto parsed = tl::ParseCommandLine(argc, argv);
    if (auto* message = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "trapline: %s\n", message->c_str());
        return 2;
    }
    tl::CommandLine options = std::get<tl::CommandLine>(parsed);
    if (options.help) {
        std::fputs(tl::UsageText(), stdout);
        return 0;
    }
    options.assetsDir = tl::FindAssetsFolder(options, argv[0]);
    return tl::Run(options);
}

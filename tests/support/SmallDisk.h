#pragma once
// A folder where only `room` more bytes fit, for tests of what a full disk does to a write: a
// tmpfs mounted there and filled up to that room when the tests may mount one (as root), else a
// cap on the size of every file this process writes (RLIMIT_FSIZE: a write past it fails with
// EFBIG, as one past a full disk fails with ENOSPC). Unmounted, or the cap lifted, when it goes.

#include "support/TestEngine.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <vector>

namespace tl::test {

class SmallDisk {
public:
    // `room` in bytes, a multiple of the page size (tmpfs counts whole pages).
    explicit SmallDisk(size_t room) : _folder(MakeTempFolder("small-disk")) {
        constexpr size_t FILLER = size_t{64} << 10;
        const std::string options = "size=" + std::to_string(FILLER + room) + ",mode=0755";
        if (::mount("tmpfs", _folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
            _mounted = true;
            if (std::FILE* f = std::fopen((_folder / "filler").c_str(), "wb")) {
                const std::string block(FILLER, 'x');
                std::fwrite(block.data(), 1, block.size(), f);
                std::fclose(f);
            }
            return;
        }
        ::getrlimit(RLIMIT_FSIZE, &_limit);
        rlimit capped = _limit;
        capped.rlim_cur = room;
        ::setrlimit(RLIMIT_FSIZE, &capped);
        _signal = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the process
    }
    ~SmallDisk() {
        if (_mounted) {
            ::umount2(_folder.c_str(), MNT_DETACH);
        } else {
            ::setrlimit(RLIMIT_FSIZE, &_limit);
            std::signal(SIGXFSZ, _signal);
        }
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const std::filesystem::path& Folder() const { return _folder; }
    // The files in the folder other than the filler (what a failed write left behind).
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(_folder, ec))
            if (entry.path().filename() != "filler") names.push_back(entry.path().filename().string());
        return names;
    }

private:
    std::filesystem::path _folder;
    bool _mounted = false;
    rlimit _limit{};
    void (*_signal)(int) = SIG_DFL;
};

} // namespace tl::test

#pragma once
// A file the program makes as its output (an input record, a screenshot), written so that a full
// disk or a crash never leaves a torn file under its name: the bytes go into a temporary file
// beside it, which is synced and renamed over the name once complete. A name that exists and is
// not a regular file (a device such as /dev/null or /dev/stdout, a pipe) cannot be replaced and
// is written straight into. Every write is checked: after the first failure the temporary file
// is removed, nothing more is written and Failure() says which file and why. Folders are not
// created.

#include <filesystem>
#include <string>
#include <string_view>

namespace tl {

class OutputFile {
public:
    OutputFile() = default;
    // Removes the temporary file of an output that was never committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Starts the output. False (see Failure) when it cannot be created.
    bool Open(const std::filesystem::path& path);
    // Appends `bytes` (handed to the system at once, so a crash of the program keeps them in the
    // temporary file). False once anything has failed.
    bool Write(std::string_view bytes);
    // Syncs the bytes to disk and puts the file in place under its name. False (and the name
    // untouched) when that fails or an earlier write did.
    bool Commit();

    bool IsOpen() const { return _fd >= 0; }
    bool Failed() const { return !_failure.empty(); }
    const std::string& Failure() const { return _failure; }
    const std::filesystem::path& Path() const { return _path; }

private:
    // Keeps the first failure ("<what><path>: <errno text>") and drops the output.
    bool Fail(const char* what, int error);
    void Drop();

    std::filesystem::path _path;
    std::string _temporary; // empty when writing straight into a device or pipe
    std::string _failure;
    int _fd = -1;
};

// Writes `bytes` as the whole of the output file `path` (see OutputFile). False with the reason
// in `error`.
bool WriteOutputFile(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

} // namespace tl

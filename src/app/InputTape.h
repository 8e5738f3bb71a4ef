#pragma once
// Record and replay of a run's input, so a bug report can be a file. `--record FILE` writes JSON
// lines: a header with the build, the seed, the level, the screen size and the --call hooks, then
// the pointer's presses, moves and releases with the engine frame they went into, and each frame's
// time step when it was not the fixed 1/60 s (window mode):
//   {"record": "trapline input", "version": 1, "build": "0.1", "seed": 7, "level": 1,
//    "size": [540, 960], "calls": []}   ("level" left out: the run went through the start scene)
//   {"frame": 31, "press": [270.0, 612.5]}
//   {"frame": 32, "release": [270.0, 612.5]}
//   {"frame": 40, "move": [275.0, 600.0]}
//   {"frame": 41, "dt": 0.0171}
//   {"frame": 0, "size": [389, 691]}   (the screen the taps refer to, when it is not the header's)
//   {"end": 3600}                      (the number of frames the run had, written when it ends)
// `--replay FILE` takes the header's settings, feeds the input back at the same frames with the
// same time steps, and ignores the live pointer, so the events file comes out the same. A record
// is read as the saves are (a regular file, at most RECORD_FILE_LIMIT bytes), and its header's
// level, size, calls and frame count must be values the command line would take.
// The record is written through an OutputFile: it appears under its name once the run ends, and
// a write that fails (a full disk) stops the run instead of leaving a partial record. Each frame's
// lines are written as the frame starts, so after a crash the input up to it is in the temporary
// file beside the name ("<FILE>.tmp-XXXXXX"), which replays like a record without its end.

#include "app/CommandLine.h"

#include <glm/vec2.hpp>

#include "platform/storage/OutputFile.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tl {

class Engine;

class InputTape {
public:
    static constexpr float FIXED_DELTA = 1.0f / 60.0f;
    // Room for hours of window play, where every frame has a line of its own.
    static constexpr size_t RECORD_FILE_LIMIT = size_t{64} << 20;

    // Replaying: reads FILE's header into the options (seed, level, size, calls; no bot). False
    // with the reason when the file is missing or is not a record.
    static bool ApplyReplayHeader(CommandLine& options, std::string* error);
    // The tape the options ask for (recording, replaying, or nullptr for neither).
    static std::unique_ptr<InputTape> Open(const CommandLine& options, std::string* error);
    ~InputTape();
    InputTape(const InputTape&) = delete;
    InputTape& operator=(const InputTape&) = delete;

    // Before each frame, once the driver has filled the input for a screen of `screen` window
    // pixels: records it, or replaces it (and the screen size) with the recorded one. Returns the
    // time step the frame should use.
    float BeforeFrame(Engine& engine, float delta, glm::vec2 screen);
    bool Replaying() const { return _replaying; }

    // Recording: true once a write has failed; the run must stop, Failure() says why.
    bool Failed() const { return _out.Failed(); }
    const std::string& Failure() const { return _out.Failure(); }
    // Recording: writes the frame count and puts the record in place. False when that or an
    // earlier write failed. A tape destroyed without it (a run that stopped early) closes itself.
    bool Close();

private:
    struct Edge {
        enum Kind : uint8_t { Press, Move, Release } kind;
        glm::vec2 at;
    };
    struct FrameInput {
        std::vector<Edge> edges;
        float delta = FIXED_DELTA;
        glm::vec2 screen{0.0f}; // zero: unchanged
    };
    InputTape() = default;
    void Record(uint64_t frame, Engine& engine, float delta, glm::vec2 screen);
    float Replay(uint64_t frame, Engine& engine);

    bool _replaying = false;
    uint64_t _recordedFrames = 0; // the driver's frames, written last so a replay runs as many
    OutputFile _out;
    bool _closed = false;
    std::string _lines; // one frame's lines, written at once
    glm::vec2 _lastPosition{0.0f};
    glm::vec2 _screen{0.0f};                // recording: the size last written; replaying: the size in force
    std::map<uint64_t, FrameInput> _frames; // replay: by engine frame
    bool _held = false;
    glm::vec2 _position{0.0f};
};

} // namespace tl

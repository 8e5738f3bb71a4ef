/*
 * Records a run's input to a text file of JSON lines and plays it back. The first line is a header
 * with the seed, level, size and calls; the others hold what happened on a numbered frame, and an
 * end line gives the frame count. For a replay, ApplyReplayHeader must first copy the header into
 * the options, because Open takes the starting screen from them. BeforeFrame then runs ahead of
 * each engine frame, either writing what changed or rebuilding the input from the record. Frames
 * without lines are the quiet ones, so Record and Replay have to agree on what a missing line
 * means.
 */
#include "app/InputTape.h"

#include "app/Run.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/storage/SafeRead.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>

#ifndef TRAPLINE_BUILD
// Goes into the header for information; reading a record does not compare it, so one from a
// different build still loads.
#define TRAPLINE_BUILD "dev"
#endif

namespace tl {

namespace {
using Json = nlohmann::ordered_json;
constexpr const char* RECORD_KIND = "trapline input";
constexpr int RECORD_VERSION = 1;
constexpr const char* CALLS_EXPECTED = "expected \"calls\", a list of Object/Path/Component.Method";

Json Point(glm::vec2 p) {
    return Json::array({p.x, p.y});
}

// A JSON number that is a whole number an int64_t holds (not 3.0, not 2^64).
std::optional<int64_t> WholeNumber(const Json& v) {
    // Unsigned comes first because nlohmann's is_number_integer is also true for unsigned values,
    // and reading one above INT64_MAX as int64_t would change its value.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > uint64_t(INT64_MAX)) return std::nullopt;
        return int64_t(u);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    return std::nullopt;
}

// A number a float holds, read as a double first so a larger one is refused before it is narrowed.
bool ReadFloat(const Json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // A literal such as 1e39 is finite as a double but beyond FLT_MAX, so it is refused here.
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return false;
    out = float(d);
    return true;
}

bool ReadPoint(const Json& v, glm::vec2& out) {
    return v.is_array() && v.size() == 2 && ReadFloat(v[0], out.x) && ReadFloat(v[1], out.y);
}

// The header's [width, height], as --size takes them.
bool ReadSize(const Json& v, int& width, int& height) {
    if (!v.is_array() || v.size() != 2) return false;
    const std::optional<int64_t> w = WholeNumber(v[0]);
    const std::optional<int64_t> h = WholeNumber(v[1]);
    if (!w || !h || !SIDE_RANGE.Holds(*w) || !SIDE_RANGE.Holds(*h)) return false;
    width = int(*w);
    height = int(*h);
    return true;
}

// The `end` of a record: the number of frames the recorded run had, as --frames takes it.
bool ReadEnd(const Json& line, int& frames) {
    // The line must already be known to contain "end": operator[] on a const Json does not cope
    // with a missing key. Both callers check with contains first.
    const std::optional<int64_t> end = WholeNumber(line["end"]);
    if (!end || !FRAMES_RANGE.Holds(*end)) return false;
    frames = int(*end);
    return true;
}

// Reads the record's lines; the header first. False with the line and what was wrong.
bool ReadRecord(const std::string& file, Json& header, std::vector<Json>& lines, std::string* error) {
    // Read as a save is: a FIFO would block and a device never end.
    FileText text = ReadRegularFile(file, InputTape::RECORD_FILE_LIMIT);
    if (!text.Ok()) {
        if (error) *error = "cannot read " + file + ": " + text.reason;
        return false;
    }
    int number = 0;
    // A last line without a newline still counts: in "{}\n{}" the second row runs from 3 to the
    // text's size, 5, and at becomes 6, which ends the loop.
    for (size_t at = 0; at < text.text.size();) {
        size_t end = text.text.find('\n', at);
        if (end == std::string::npos) end = text.text.size();
        const std::string_view row = std::string_view(text.text).substr(at, end - at);
        at = end + 1;
        ++number;
        // Blank rows are skipped but still counted, so the number in a message matches the file.
        if (row.empty()) continue;
        std::string why;
        std::optional<Json> line = ParseJsonText(row, why);
        if (!line || !line->is_object()) {
            if (error) *error = file + ":" + std::to_string(number) + ": expected a JSON object";
            return false;
        }
        // A null header means none has been read yet, so the first row that isn't blank has to be
        // the header and all later rows go to lines.
        if (header.is_null()) {
            const auto kind = line->find("record");
            const auto version = line->find("version");
            if (kind == line->end() || *kind != RECORD_KIND || version == line->end() ||
                *version != RECORD_VERSION) {
                if (error)
                    *error = file + ":1: expected the header of an input record (\"record\": \"trapline "
                                    "input\", \"version\": 1)";
                return false;
            }
            header = std::move(*line);
        } else {
            lines.push_back(std::move(*line));
        }
    }
    if (header.is_null()) {
        if (error) *error = file + ": empty, expected an input record";
        return false;
    }
    return true;
}
} // namespace

// Checks the header and the end lines before it touches the options, so a false return leaves them
// as they were. The frame lines are checked later, by Open.
bool InputTape::ApplyReplayHeader(CommandLine& options, std::string* error) {
    Json header;
    std::vector<Json> lines;
    if (!ReadRecord(options.replayFile, header, lines, error)) return false;
    const auto fail = [&](const std::string& what) {
        if (error) *error = options.replayFile + ":1: " + what;
        return false;
    };
    // Read as unsigned and not through WholeNumber, since a seed may use all 64 bits and
    // WholeNumber stops at INT64_MAX.
    if (!header.contains("seed") || !header["seed"].is_number_unsigned())
        return fail("expected \"seed\", a whole number");
    // The same values the command line takes for --level and --size.
    int level = 0; // left out: through the start scene
    if (header.contains("level")) {
        const std::optional<int64_t> v = WholeNumber(header["level"]);
        if (!v || !LEVEL_RANGE.Holds(*v))
            return fail(std::string("expected \"level\", ") + LEVEL_RANGE.expected +
                        " (left out for a run from the start scene)");
        level = int(*v);
    }
    int width = 0, height = 0;
    if (!header.contains("size") || !ReadSize(header["size"], width, height))
        return fail("expected \"size\", [width, height] with both whole numbers from " +
                    std::to_string(SIDE_RANGE.min) + " to " + std::to_string(SIDE_RANGE.max));
    std::vector<std::string> calls;
    if (header.contains("calls")) {
        if (!header["calls"].is_array()) return fail(CALLS_EXPECTED);
        for (const Json& c : header["calls"]) {
            if (!c.is_string() || !IsMethodCall(c.get_ref<const std::string&>())) return fail(CALLS_EXPECTED);
            calls.push_back(c.get<std::string>());
        }
    }
    // Stays -1 when the record has no end line, as after a crash; with several, the last one
    // counts.
    int frames = -1;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].contains("end") && !ReadEnd(lines[i], frames)) {
            if (error)
                *error = options.replayFile + ":" + std::to_string(i + 2) + ": expected \"end\", " +
                         FRAMES_RANGE.expected + " (the frames of the run)";
            return false;
        }
    // From here on nothing can fail.
    options.seed = header["seed"].get<uint64_t>();
    options.level = level;
    options.width = width;
    options.height = height;
    options.calls = std::move(calls);
    options.autoplay = false; // the bot's taps are in the record
    // A frame count given by the caller wins over the recorded one, so a replay can be cut short
    // or run on past its last input.
    if (options.frames < 0)   // as many frames as the recorded run, when it ended cleanly
        options.frames = frames;
    return true;
}

// nullptr has two meanings: no tape was asked for, which leaves error alone, or opening failed,
// which fills it. When both files are named the replay is chosen and nothing is recorded.
std::unique_ptr<InputTape> InputTape::Open(const CommandLine& options, std::string* error) {
    if (options.replayFile.empty() && options.recordFile.empty()) return nullptr;
    std::unique_ptr<InputTape> tape(new InputTape());
    if (!options.replayFile.empty()) {
        Json header;
        std::vector<Json> lines;
        if (!ReadRecord(options.replayFile, header, lines, error)) return nullptr;
        tape->_replaying = true;
        tape->_screen =
            glm::vec2(float(options.width), float(options.height)); // the header's, applied already
        for (size_t i = 0; i < lines.size(); ++i) {
            const Json& line = lines[i];
            const auto bad = [&](const std::string& what) {
                if (error) *error = options.replayFile + ":" + std::to_string(i + 2) + ": " + what;
                return nullptr;
            };
            if (line.contains("end")) {
                int frames = 0;
                if (!ReadEnd(line, frames))
                    return bad(std::string("expected \"end\", ") + FRAMES_RANGE.expected +
                               " (the frames of the run)");
                continue;
            }
            if (!line.contains("frame") || !line["frame"].is_number_unsigned())
                return bad("expected \"frame\", a whole number");
            // Lines of the same frame gather in one entry: edges keep the order of the file, while
            // a later size or dt replaces an earlier one.
            FrameInput& f = tape->_frames[line["frame"].get<uint64_t>()];
            glm::vec2 p;
            // Each line carries one kind of value. The first key matched in this chain is used, so
            // a line with both size and press would lose its press.
            if (line.contains("size")) {
                // A window's size in pixels, at most what --size takes.
                if (!ReadPoint(line["size"], p) || p.x < 1 || p.y < 1 || p.x > float(SIDE_RANGE.max) ||
                    p.y > float(SIDE_RANGE.max))
                    return bad("expected \"size\", [width, height] from 1 to " +
                               std::to_string(SIDE_RANGE.max));
                f.screen = p;
            } else if (line.contains("dt")) {
                float dt = 0.0f;
                if (!ReadFloat(line["dt"], dt) || dt < 0.0f) return bad("expected \"dt\", seconds");
                f.delta = dt;
            } else if (line.contains("press") && ReadPoint(line["press"], p)) {
                f.edges.push_back({Edge::Press, p});
            } else if (line.contains("release") && ReadPoint(line["release"], p)) {
                f.edges.push_back({Edge::Release, p});
            } else if (line.contains("move") && ReadPoint(line["move"], p)) {
                f.edges.push_back({Edge::Move, p});
            } else {
                return bad("expected \"press\", \"move\" or \"release\" with [x, y], or \"dt\"");
            }
        }
        return tape;
    }
    Json header = {{"record", RECORD_KIND},
                   {"version", RECORD_VERSION},
                   {"build", TRAPLINE_BUILD},
                   {"seed", options.seed}};
    // Left out for a run from the start scene, which ApplyReplayHeader reads back as level 0.
    if (options.level > 0) header["level"] = options.level;
    header["size"] = Json::array({options.width, options.height});
    header["calls"] = options.calls;
    if (!tape->_out.Open(options.recordFile) || !tape->_out.Write(header.dump() + "\n")) {
        if (error) *error = "cannot write the record: " + tape->_out.Failure();
        tape->_closed = true; // reported here: nothing left to close
        return nullptr;
    }
    // Matches the size in the header, so Record writes a size line only once the window differs
    // from it.
    tape->_screen = glm::vec2(float(options.width), float(options.height));
    return tape;
}

// Ends a recording that nobody closed, so that its end line is still written. Only a failure in
// this late Close is logged here.
InputTape::~InputTape() {
    // A failed write was reported by the driver that stopped the run.
    if (!_replaying && !_closed && !Failed() && !Close()) Log::Error("{}", Failure());
}

// Can be called again: later calls only report whether writing failed.
bool InputTape::Close() {
    if (_replaying || _closed) return !Failed();
    // Set before writing, so a failed end line is not tried a second time by the destructor, and
    // Record adds nothing after it.
    _closed = true;
    // Commit runs only if the end line was written. After 120 recorded frames that line is
    // {"end":120}.
    return _out.Write("{\"end\":" + std::to_string(_recordedFrames) + "}\n") && _out.Commit();
}

float InputTape::BeforeFrame(Engine& engine, float delta, glm::vec2 screen) {
    // The engine's own frame counter is the key in both directions, so this must be called once
    // before each engine frame, while the counter still names the frame about to run.
    const uint64_t frame = engine.Time().Frame();
    if (_replaying) return Replay(frame, engine);
    Record(frame, engine, delta, screen);
    ++_recordedFrames;
    return delta;
}

// Writes differences only. A press at (10, 20) on frame 5, held still on 6 and dragged to (30, 20)
// on 7 gives a press line for 5, nothing for 6 and a move line for 7.
void InputTape::Record(uint64_t frame, Engine& engine, float delta, glm::vec2 screen) {
    if (_closed || Failed()) return;
    const InputState& input = engine.Input();
    _lines.clear();
    const auto line = [&](const char* kind, const Json& value) {
        _lines += "{\"frame\":";
        _lines += std::to_string(frame);
        _lines += ",\"";
        _lines += kind;
        _lines += "\":";
        _lines += value.dump();
        _lines += "}\n";
    };
    // Written on change only; Replay keeps the last size until the next such line.
    if (screen != _screen) {
        line("size", Point(screen));
        _screen = screen;
    }
    if (input.PointerDown()) line("press", Point(input.PointerPosition()));
    if (input.PointerUp()) line("release", Point(input.PointerPosition()));
    // A press or release line already carries the position, so a move is needed only on frames
    // with neither.
    if (!input.PointerDown() && !input.PointerUp() && input.PointerPosition() != _lastPosition)
        line("move", Point(input.PointerPosition()));
    _lastPosition = input.PointerPosition();
    // The exact comparison is deliberate, as Replay uses FIXED_DELTA where no dt is given. Other
    // steps survive the text unchanged: 0.1f is written as 0.10000000149011612 and narrows back to
    // the same float.
    if (delta != FIXED_DELTA) line("dt", Json(delta));
    // Written at once, so a crash keeps the input up to this frame (in the temporary file).
    // A failure stops the run (InputTapeWriting).
    if (!_lines.empty()) _out.Write(_lines);
}

float InputTape::Replay(uint64_t frame, Engine& engine) {
    // The live pointer is ignored: the input is rebuilt from the record alone.
    InputState& input = engine.Input();
    // Starting from a blank state drops whatever the front end put in, so the position and the
    // held button must be restored from the tape's own fields.
    input = InputState{};
    input.SetPointerPosition(_position);
    if (_held) { // still down from an earlier frame: held, without a fresh press
        input.PressPointer(_position);
        input.EndFrame();
    }
    const auto it = _frames.find(frame);
    // Zero marks an entry without a size line; it cannot be a real size, because Open refuses
    // anything below 1.
    if (it != _frames.end() && it->second.screen != glm::vec2(0.0f)) _screen = it->second.screen;
    // Set on every frame, since GameRun::Step has just given the engine the live window's size.
    SetScreenSize(engine, _screen);
    if (it == _frames.end()) return FIXED_DELTA;
    for (const Edge& e : it->second.edges) {
        if (e.kind == Edge::Press)
            input.PressPointer(e.at);
        else if (e.kind == Edge::Release)
            input.ReleasePointer(e.at);
        else
            input.SetPointerPosition(e.at);
    }
    // Carried to the next frame, which begins blank again. A frame without an entry returns above
    // and leaves both as they were, so a held pointer stays held through the gap.
    _position = input.PointerPosition();
    _held = input.PointerHeld();
    return it->second.delta;
}

} // namespace tl

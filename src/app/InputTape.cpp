/*
 * Turns a run's pointer input, screen size changes and time steps into JSON lines, and turns such
 * lines back into the same input later. A replay reads the record twice: ApplyReplayHeader copies
 * the header into the options before an engine is made from them, and Open then sorts the other
 * lines into a map keyed by engine frame. After that the driver calls BeforeFrame ahead of each
 * frame, which either appends to the file or overwrites the engine's input, and hands back the
 * time step to use.
 */
#include "app/InputTape.h"

#include "app/Run.h"
#include "platform/scene/Engine.h"

#include <nlohmann/json.hpp>

#include <fstream>

#ifndef TRAPLINE_BUILD
#define TRAPLINE_BUILD "dev"
#endif

namespace tl {

namespace {
using Json = nlohmann::ordered_json;
constexpr const char* RECORD_KIND = "trapline input";
constexpr int RECORD_VERSION = 1;

Json Point(glm::vec2 p) {
    return Json::array({p.x, p.y});
}

bool ReadPoint(const Json& v, glm::vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

// Reads the record's lines; the header first. False with the line and what was wrong.
bool ReadRecord(const std::string& file, Json& header, std::vector<Json>& lines, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        if (error) *error = "cannot read " + file;
        return false;
    }
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (text.empty()) continue;
        Json line = Json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) {
            if (error) *error = file + ":" + std::to_string(number) + ": expected a JSON object";
            return false;
        }
        // A null header means none has been read yet, so the caller must pass in a fresh Json. The
        // first non-blank line has to be the header, and later ones are collected in file order.
        if (header.is_null()) {
            if (line.value("record", "") != RECORD_KIND || line.value("version", 0) != RECORD_VERSION) {
                if (error)
                    *error = file + ":1: expected the header of an input record (\"record\": \"trapline "
                                    "input\", \"version\": 1)";
                return false;
            }
            header = std::move(line);
        } else {
            lines.push_back(std::move(line));
        }
    }
    if (header.is_null()) {
        if (error) *error = file + ": empty, expected an input record";
        return false;
    }
    return true;
}
} // namespace

bool InputTape::ApplyReplayHeader(CommandLine& options, std::string* error) {
    Json header;
    std::vector<Json> lines;
    if (!ReadRecord(options.replayFile, header, lines, error)) return false;
    const auto fail = [&](const char* what) {
        if (error) *error = options.replayFile + ":1: " + what;
        return false;
    };
    // The parser stores whole numbers without a minus sign as unsigned, so 7 passes while -7 and
    // 7.0 are refused. The level below may be negative.
    if (!header.contains("seed") || !header["seed"].is_number_unsigned())
        return fail("expected \"seed\", a whole number");
    if (!header.contains("level") || !header["level"].is_number_integer())
        return fail("expected \"level\", a whole number");
    glm::vec2 size;
    if (!header.contains("size") || !ReadPoint(header["size"], size) || size.x < 16 || size.y < 16)
        return fail("expected \"size\", [width, height]");
    options.seed = header["seed"].get<uint64_t>();
    options.level = header["level"].get<int>();
    options.width = int(size.x);
    options.height = int(size.y);
    // Hooks from the command line are dropped even when the header has none, since extra calls
    // would make the run differ from the recorded one.
    options.calls.clear();
    if (header.contains("calls")) {
        if (!header["calls"].is_array())
            return fail("expected \"calls\", a list of Object/Path/Component.Method");
        for (const Json& c : header["calls"]) {
            if (!c.is_string()) return fail("expected \"calls\", a list of Object/Path/Component.Method");
            options.calls.push_back(c.get<std::string>());
        }
    }
    options.autoplay = false; // the bot's taps are in the record
    // A frame count given on the command line wins over the record's. Otherwise {"end":3600} sets
    // 3600, and without an end line the count stays negative, which RunHeadless reads as its
    // default.
    if (options.frames < 0)   // as many frames as the recorded run, when it ended cleanly
        for (const Json& line : lines)
            if (line.contains("end") && line["end"].is_number_unsigned())
                options.frames = line["end"].get<int>();
    return true;
}

// When replaying, ApplyReplayHeader must have run on these options first, because the starting
// screen size is taken from them and not from the header that is read again here.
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
            const auto bad = [&](const char* what) {
                if (error) *error = options.replayFile + ":" + std::to_string(i + 2) + ": " + what;
                return nullptr;
            };
            if (line.contains("end")) continue;
            if (!line.contains("frame") || !line["frame"].is_number_unsigned())
                return bad("expected \"frame\", a whole number");
            // Lines for the same frame share one entry, which starts with the fixed step and no
            // size. A frame with just a press therefore replays at 1/60 s.
            FrameInput& f = tape->_frames[line["frame"].get<uint64_t>()];
            glm::vec2 p;
            if (line.contains("size")) {
                if (!ReadPoint(line["size"], p) || p.x < 1 || p.y < 1)
                    return bad("expected \"size\", [width, height]");
                f.screen = p;
            } else if (line.contains("dt")) {
                if (!line["dt"].is_number() || line["dt"].get<float>() < 0.0f)
                    return bad("expected \"dt\", seconds");
                f.delta = line["dt"].get<float>();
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
    tape->_out = std::fopen(options.recordFile.c_str(), "w");
    if (!tape->_out) {
        if (error) *error = "cannot write the record " + options.recordFile;
        return nullptr;
    }
    Json header = {{"record", RECORD_KIND},   {"version", RECORD_VERSION},
                   {"build", TRAPLINE_BUILD}, {"seed", options.seed},
                   {"level", options.level},  {"size", Json::array({options.width, options.height})},
                   {"calls", options.calls}};
    std::fprintf(tape->_out, "%s\n", header.dump().c_str());
    // Same size as in the header, so Record writes a size line only once the real screen differs:
    // 389x691 against 540x960 gives one line, then none until it changes again.
    tape->_screen = glm::vec2(float(options.width), float(options.height));
    return tape;
}

InputTape::~InputTape() {
    if (!_out) return;
    std::fprintf(_out, "{\"end\":%llu}\n", static_cast<unsigned long long>(_recordedFrames));
    std::fclose(_out);
}

float InputTape::BeforeFrame(Engine& engine, float delta, glm::vec2 screen) {
    const uint64_t frame = engine.Time().Frame();
    if (_replaying) return Replay(frame, engine);
    Record(frame, engine, delta, screen);
    ++_recordedFrames;
    return delta;
}

void InputTape::Record(uint64_t frame, Engine& engine, float delta, glm::vec2 screen) {
    const InputState& input = engine.Input();
    if (screen != _screen) {
        std::fprintf(_out, "{\"frame\":%llu,\"size\":%s}\n", static_cast<unsigned long long>(frame),
                     Point(screen).dump().c_str());
        _screen = screen;
    }
    const auto line = [&](const char* kind, glm::vec2 p) {
        std::fprintf(_out, "{\"frame\":%llu,\"%s\":%s}\n", static_cast<unsigned long long>(frame), kind,
                     Point(p).dump().c_str());
    };
    if (input.PointerDown()) line("press", input.PointerPosition());
    if (input.PointerUp()) line("release", input.PointerPosition());
    // A press or release already carries its position, so a separate move is written only for a
    // frame without either.
    if (!input.PointerDown() && !input.PointerUp() && input.PointerPosition() != _lastPosition)
        line("move", input.PointerPosition());
    _lastPosition = input.PointerPosition();
    // The comparison is exact: headless runs pass the same 1/60 constant and write no dt lines.
    // The dumped number has enough digits to read back as the same float.
    if (delta != FIXED_DELTA)
        std::fprintf(_out, "{\"frame\":%llu,\"dt\":%s}\n", static_cast<unsigned long long>(frame),
                     Json(delta).dump().c_str());
    std::fflush(_out); // a crash keeps the input up to it
}

float InputTape::Replay(uint64_t frame, Engine& engine) {
    // The live pointer is ignored: the input is rebuilt from the record alone.
    InputState& input = engine.Input();
    input = InputState{};
    input.SetPointerPosition(_position);
    if (_held) { // still down from an earlier frame: held, without a fresh press
        // PressPointer restores the held state and EndFrame drops the press edge. With a press in
        // frame 31 and a release in 32, frame 32 starts out held, and then only the release is
        // applied.
        input.PressPointer(_position);
        input.EndFrame();
    }
    const auto it = _frames.find(frame);
    if (it != _frames.end() && it->second.screen != glm::vec2(0.0f)) _screen = it->second.screen;
    // Overrides the size the driver has just set, on frames without an entry too, so recorded taps
    // land on the layout they were made for.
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
    // Carried to the next frame, whose input is rebuilt from nothing but these two and its own
    // edges.
    _position = input.PointerPosition();
    _held = input.PointerHeld();
    return it->second.delta;
}

} // namespace tl

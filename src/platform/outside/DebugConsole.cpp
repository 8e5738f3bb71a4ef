/*
 * Keeps commands in a list searched by exact name and turns a typed line into a call of the
 * matching action. Run puts the trimmed line in the history and echoes it before the lookup, so an
 * unknown command leaves a trace too. Print holds the output to its limit by dropping the oldest
 * lines.
 */
#include "platform/outside/DebugConsole.h"

namespace tl {

void DebugConsole::AddCommand(std::string name, std::string description, std::function<void()> action) {
    for (Command& c : _commands)
        if (c.name == name) {
            // Replaced in place, so the command keeps its position in the help list.
            c.description = std::move(description);
            c.action = std::move(action);
            return;
        }
    _commands.push_back({std::move(name), std::move(description), std::move(action)});
}

void DebugConsole::RemoveCommand(const std::string& name) {
    std::erase_if(_commands, [&](const Command& c) { return c.name == name; });
}

bool DebugConsole::Run(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    // The whole trimmed line is the name: "  help " becomes "help", but "help me" stays one name
    // and is not split into arguments.
    const std::string name = line.substr(first, line.find_last_not_of(" \t") - first + 1);
    _history.push_back(name);
    Print("> " + name);
    if (name == "help") {
        for (const Command& c : _commands)
            Print(c.name + " - " + c.description);
        return true;
    }
    for (const Command& c : _commands)
        if (c.name == name) {
            // Copied: the command may change the list while it runs.
            const std::function<void()> action = c.action;
            // A command with an empty action does nothing but still counts as known.
            if (action) action();
            return true;
        }
    Print("Unknown command: " + name + " (type help for the list)");
    return false;
}

void DebugConsole::Print(const std::string& text) {
    _output.push_back(text);
    while (_output.size() > MAX_OUTPUT_LINES)
        _output.pop_front();
}

void DebugConsole::Clear() {
    _commands.clear();
    _output.clear();
    _history.clear();
    _enabled = false;
    _visible = false;
}

} // namespace tl

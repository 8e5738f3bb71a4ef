#pragma once
// The in-game debug console: named commands with a description, the lines they printed and the
// history of what was typed. The window draws it (toggled with the backquote key) once it is
// enabled; headless runs call Run directly.

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tl {

class DebugConsole {
public:
    struct Command {
        std::string name;
        std::string description;
        std::function<void()> action;
    };
    static constexpr size_t MAX_OUTPUT_LINES = 500;

    // A command of the same name is replaced.
    void AddCommand(std::string name, std::string description, std::function<void()> action);
    void RemoveCommand(const std::string& name);
    // Runs one typed line ("help" lists the commands). False for an unknown command.
    bool Run(const std::string& line);
    // A line of output (also what the commands print).
    void Print(const std::string& text);

    const std::vector<Command>& Commands() const { return _commands; }
    const std::deque<std::string>& Output() const { return _output; }
    const std::vector<std::string>& History() const { return _history; }

    // Created in the window only when the services settings ask for it.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool Visible() const { return _enabled && _visible; }
    void SetVisible(bool visible) { _visible = visible; }

    void Clear();

private:
    std::vector<Command> _commands;
    std::deque<std::string> _output;
    std::vector<std::string> _history;
    bool _enabled = false;
    bool _visible = false;
};

} // namespace tl

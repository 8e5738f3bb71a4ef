#pragma once
// Opens a web link in the system browser. The window front end installs the desktop way of
// doing it; without one (headless) the link is only remembered. Only http and https links open.

#include <functional>
#include <string>

namespace tl {

class LinkOpener {
public:
    using Open = std::function<void(const std::string& url)>;
    void Install(Open open) { _open = std::move(open); }
    // False when the link is not an http(s) address; it is then not opened.
    bool OpenLink(const std::string& url);
    // The last link opened, "" before the first.
    const std::string& LastLink() const { return _last; }

private:
    Open _open;
    std::string _last;
};

} // namespace tl

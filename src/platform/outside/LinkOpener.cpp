/*
 * Checks a link, remembers it and passes it to the installed opener, if there is one.
 */
#include "platform/outside/LinkOpener.h"

namespace tl {

namespace {
bool IsWebLink(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ') return false; // no spaces or control characters
    return true;
}
} // namespace

bool LinkOpener::OpenLink(const std::string& url) {
    if (!IsWebLink(url)) return false;
    _last = url;
    if (_open) _open(url);
    return true;
}

} // namespace tl

/*
 * Checks a link's form, remembers it and passes it to the installed opener, if there is one; a
 * refused link leaves the last one unchanged.
 */
#include "platform/outside/LinkOpener.h"

namespace tl {

namespace {
LinkOpener::Open& Opener() {
    static LinkOpener::Open open;
    return open;
}
std::string& Last() {
    static std::string last;
    return last;
}
bool IsWebLink(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    // The cast keeps bytes above 127, as in UTF-8 text, from comparing as negative and being
    // refused.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ') return false; // no spaces or control characters
    return true;
}
} // namespace

void LinkOpener::Install(Open open) {
    Opener() = std::move(open);
}

bool LinkOpener::OpenLink(const std::string& url) {
    if (!IsWebLink(url)) return false;
    Last() = url;
    if (Opener()) Opener()(url);
    return true;
}

const std::string& LinkOpener::LastLink() {
    return Last();
}

} // namespace tl

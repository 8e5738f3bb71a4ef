/*
 * Writes failed checks to the error log. The overload follows the static type of `at`: a component
 * gives its object's path and its type name, a scene object its path, and any other pointer just
 * the reason and the source place.
 */
#include "platform/scene/Check.h"

#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

#include <string>

namespace tl::detail {

namespace {
// The source file from its "src/" on: the full build path says nothing to a reader of the log.
std::string_view SourcePlace(const char* file) {
    // Searches from the end, so "/home/src/app/src/platform/a.cpp" becomes "src/platform/a.cpp".
    std::string_view f(file);
    const size_t at = f.rfind("src/");
    return at == std::string_view::npos ? f : f.substr(at);
}
} // namespace

void ReportCheckFailure(const Component* at, std::string_view reason, const char* file, int line) {
    // The cast picks the scene object overload, which prints "(no object)"; a bare nullptr would
    // be ambiguous.
    if (!at) return ReportCheckFailure(static_cast<const SceneObject*>(nullptr), reason, file, line);
    Log::Error("{} ({}): {} ({}:{})", at->Object().Path(), at->Type() ? at->Type()->name : "a component",
               reason, SourcePlace(file), line);
}

void ReportCheckFailure(const SceneObject* at, std::string_view reason, const char* file, int line) {
    Log::Error("{}: {} ({}:{})", at ? at->Path() : std::string("(no object)"), reason, SourcePlace(file),
               line);
}

void ReportCheckFailure(const void*, std::string_view reason, const char* file, int line) {
    Log::Error("{} ({}:{})", reason, SourcePlace(file), line);
}

} // namespace tl::detail

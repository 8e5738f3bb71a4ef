/*
 * Builds error positions from the open key scopes, keeps the first error of a load and resolves
 * object references.
 */
#include "platform/scene/LoadContext.h"

#include "platform/scene/Scene.h"

namespace tl {

std::string LoadError::Message() const {
    return file + ": at " + (path.empty() ? std::string("/") : path) + (plain ? ": " : ": expected ") +
           expected;
}

std::string LoadContext::Path() const {
    std::string p;
    for (const std::string& part : _path) {
        p += '/';
        p += part;
    }
    return p;
}

bool LoadContext::Fail(std::string expected) {
    // The path is read at this moment, so callers must fail while the key scope of the bad value
    // is still open.
    if (!_error) _error = LoadError{_file, Path(), std::move(expected)};
    return false;
}

bool LoadContext::FailBecause(std::string problem) {
    if (!_error) _error = LoadError{_file, Path(), std::move(problem), true};
    return false;
}

bool LoadContext::Fail(const LoadError& error) {
    if (!_error) _error = error;
    return false;
}

// With a reference root set, a path not found below it gives null; the scene's roots are not
// tried.
SceneObject* LoadContext::ResolveObject(std::string_view path) const {
    if (_referenceRoot) return _referenceRoot->Find(path);
    if (!_scene || path.empty()) return nullptr;
    return _scene->FindObject(path);
}

} // namespace tl

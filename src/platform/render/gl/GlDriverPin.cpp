#include "platform/render/gl/GlDriverPin.h"

#include <cstring>
#ifndef __EMSCRIPTEN__ // the browser's WebGL has no driver libraries to keep
#include <dlfcn.h>
#include <link.h>
#endif

namespace tl {

#ifdef __EMSCRIPTEN__
void KeepGlDriverLoaded() {}
#else

namespace {

// Parts of the file names of the libraries Mesa's GL stack loads at run time.
constexpr const char* DRIVER_LIBRARIES[] = {"_dri.so",  "libgallium", "EGL_mesa",
                                            "GLX_mesa", "libglapi",   "libLLVM"};

int PinDriverLibrary(dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name;
    if (!name || !*name) return 0;
    for (const char* part : DRIVER_LIBRARIES)
        if (std::strstr(name, part)) {
            // Already loaded: this only marks it never to be unloaded.
            if (void* handle = dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
            break;
        }
    return 0;
}

} // namespace

void KeepGlDriverLoaded() {
    dl_iterate_phdr(PinDriverLibrary, nullptr);
}

#endif

} // namespace tl

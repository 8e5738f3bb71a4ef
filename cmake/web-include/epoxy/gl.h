// The browser build draws through WebGL 2 (OpenGL ES 3.0): the renderer's GL calls come from the
// GLES 3 header, and the two queries it makes of its GL loader are answered here.
#pragma once
#include <GLES3/gl3.h>

#include <stdbool.h>
#include <stdio.h>
#include <string.h>

// "OpenGL ES 3.0 (WebGL 2.0 ...)" -> 30.
static inline int epoxy_gl_version(void) {
    const char* version = (const char*)glGetString(GL_VERSION);
    int major = 0, minor = 0;
    if (version && strncmp(version, "OpenGL ES ", 10) == 0) sscanf(version + 10, "%d.%d", &major, &minor);
    return major * 10 + minor;
}

static inline bool epoxy_is_desktop_gl(void) {
    return false;
}

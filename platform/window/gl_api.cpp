/*
 * Fills the GlApi table by asking the platform for each function's address by name, with the GL
 * context already current, and supplies the GLSL header that shaders of the same build start with.
 */
#include "platform/window/gl_api.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#else
#include <SDL2/SDL.h>
#endif

namespace engine {

namespace {
void* procAddress(const char* name) {
#ifdef __EMSCRIPTEN__
    // WebGL 2 behind the names of OpenGL ES 3.0.
    return emscripten_webgl_get_proc_address(name);
#else
    return SDL_GL_GetProcAddress(name);
#endif
}
} // namespace

bool GlApi::load(std::string& error) {
#define FARM_GL_LOAD(type, name)                                                                             \
    name = reinterpret_cast<type>(procAddress(#name));                                                       \
    if (name == nullptr) {                                                                                   \
        error = "the OpenGL function " #name " is missing";                                                  \
        return false;                                                                                        \
    }
    FARM_GL_FUNCTIONS(FARM_GL_LOAD)
#undef FARM_GL_LOAD
    return true;
}

const char* glslVersionLine() {
#ifdef FARM_GLES
    // GLSL ES gives fragment shaders no default precision for floats, so one is set here, after
    // the version line, which has to come first.
    return "#version 300 es\nprecision mediump float;\n";
#else
    return "#version 330 core\n";
#endif
}

} // namespace engine

#include "platform/window/gl_api.h"

#include <SDL2/SDL.h>

namespace engine {

bool GlApi::load(std::string& error) {
#define FARM_GL_LOAD(type, name)                                                                             \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));                                             \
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
    return "#version 300 es\nprecision mediump float;\n";
#else
    return "#version 330 core\n";
#endif
}

} // namespace engine

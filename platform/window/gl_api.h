/*
 * Declares a table of OpenGL entry points as plain function pointers, generated from one macro
 * list. The list is expanded in two places: inside GlApi it makes a member per row, and in
 * GlApi::load a lookup and null check per row, so the two cannot drift apart. The members may be
 * called only after load has returned true, with the GL context current on the calling thread.
 * GlApi keeps no handle to that context, so its owner must keep it alive, and another context
 * needs a load of its own, since on some platforms the addresses belong to one context.
 */
#pragma once
// The OpenGL functions the window's renderer calls, loaded from the current context through
// SDL_GL_GetProcAddress. Debian packages no generated loader; this table stays small, works
// for whichever way SDL made the context (GLX, EGL, Wayland), and the same list builds
// against OpenGL ES 3.0, whose functions are a subset of core 3.3 for everything used here.
#include <string>

#include <GL/glcorearb.h>

namespace engine {

// X is the name of a macro taking a pointer type and a function name, applied once per row. The
// name becomes the member, the string that is looked up and the text of the error, so it must be
// spelled exactly as OpenGL spells it. The type is not checked against the name: load casts the
// address to whatever the row says, so a mismatched pair compiles and then calls with the wrong
// signature. Every row is required, so adding a function that one of the supported contexts lacks
// makes load fail there. Each row but the last needs its trailing backslash.
#define FARM_GL_FUNCTIONS(X)                                                                                 \
    X(PFNGLGETSTRINGPROC, glGetString)                                                                       \
    X(PFNGLGETERRORPROC, glGetError)                                                                         \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                                                   \
    X(PFNGLVIEWPORTPROC, glViewport)                                                                         \
    X(PFNGLSCISSORPROC, glScissor)                                                                           \
    X(PFNGLENABLEPROC, glEnable)                                                                             \
    X(PFNGLDISABLEPROC, glDisable)                                                                           \
    X(PFNGLCLEARPROC, glClear)                                                                               \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                                                     \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                                                       \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                                                       \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                                                       \
    X(PFNGLCULLFACEPROC, glCullFace)                                                                         \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                                                       \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                                                   \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                                                     \
    X(PFNGLFINISHPROC, glFinish)                                                                             \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                                                 \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                                                 \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                                               \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                                                   \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                                                         \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                                                 \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                                               \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                                                 \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                                                     \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                                                   \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                                                 \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                                                       \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                                               \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                                                     \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                                                     \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                                                       \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                                                       \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                                                       \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                                                       \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                                                       \
    X(PFNGLUNIFORM3FVPROC, glUniform3fv)                                                                     \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv)                                                                     \
    X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                                                         \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                                                         \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                                                     \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                                               \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                                                     \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                                                     \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                                           \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                                                     \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                                           \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                                           \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                                                   \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                                                     \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                                                 \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                                                   \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                                             \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                                                   \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                                               \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                                                     \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                                               \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                                           \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                                                     \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                                           \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                                                 \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                                                         \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                                                   \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                                                         \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                                                   \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)                                           \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                                             \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                                                           \
    X(PFNGLREADBUFFERPROC, glReadBuffer)                                                                     \
    X(PFNGLDRAWBUFFERSPROC, glDrawBuffers)                                                                   \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample)                             \
    X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                                                               \
    X(PFNGLCOLORMASKPROC, glColorMask)

/// The loaded entry points, named as in the GL headers.
struct GlApi {
// Turns a row into a pointer member, so the row for glClear declares a PFNGLCLEARPROC called
// glClear that starts out null. The null start makes a fresh table plainly unloaded: a call
// through it before load is a call through a null pointer. It also shows how far a failed first
// load came, because the rows after the missing function are still null while the earlier ones
// already hold addresses. Such a half-filled table is not for use, and the result of load is what
// tells. The macro is undefined right after its use, so its name does not reach the files that
// include this header.
#define FARM_GL_MEMBER(type, name) type name = nullptr;
    // The members appear in the order of the list, which is also the order in which load fills
    // them: if glBindBuffer were missing, everything up to glDeleteBuffers would be set and the
    // rest left alone. No member is written out by hand, so a search for a declaration ends at the
    // list, and a function is added or removed there and nowhere else in this table. A new row
    // changes the size of the struct and moves the members after it, so everything that includes
    // this header has to be rebuilt together. Copying a GlApi copies just the addresses.
    FARM_GL_FUNCTIONS(FARM_GL_MEMBER)
#undef FARM_GL_MEMBER

    /// Loads every function from the current context. False, with the first missing name in
    /// `error`, when one is missing (the context is older than 3.3 core / ES 3.0).
    bool load(std::string& error);
};

/// The first line of every shader: desktop core 3.3, or ES 3.0 with FARM_GLES.
const char* glslVersionLine();

} // namespace engine

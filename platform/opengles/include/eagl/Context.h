#pragma once
// EAGLContext over EGL: one display on Mesa's surfaceless platform for the
// process, a GLES context per Context (asked for the API version, given
// what Mesa offers at or above it: GLES 3.2 on llvmpipe). There is no window
// surface: drawing goes into framebuffer objects, and presentRenderbuffer
// reads the bound colour renderbuffer back into the layer it was allocated
// from. A context is current on one thread at a time (eglMakeCurrent).

#include <memory>
#include <string>

#include "ca/EAGLLayer.h"
#include "ns/Object.h"

namespace eagl {

enum class RenderingAPI { OpenGLES1 = 1, OpenGLES2 = 2, OpenGLES3 = 3 };

class Context : public ns::Object {
    ZEL_OBJECT(Context, ns::Object)
public:
    // initWithAPI: nullptr when EGL has no display or no context of that API.
    static std::shared_ptr<Context> createWithAPI(RenderingAPI api);
    ~Context() override;

    // setCurrentContext: (nullptr releases the current one); false when EGL refuses.
    static bool setCurrentContext(const std::shared_ptr<Context>& context);
    static std::shared_ptr<Context> currentContext();

    RenderingAPI API() const { return api_; }

    // renderbufferStorage:fromDrawable: RGBA8 storage for the renderbuffer
    // bound to target (GL_RENDERBUFFER) of the layer's bounds x contentsScale
    // pixels; the renderbuffer is then presented into that layer. False with
    // no current context or an empty layer.
    bool renderbufferStorageFromDrawable(unsigned target, const std::shared_ptr<ca::EAGLLayer>& drawable);
    // presentRenderbuffer: the bound renderbuffer's pixels, rows turned top
    // down, become its layer's contents. False when the renderbuffer was not
    // allocated from a layer, or the layer is gone.
    bool presentRenderbuffer(unsigned target);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderingAPI api_ = RenderingAPI::OpenGLES2;
};

using ContextPtr = std::shared_ptr<Context>;

// Registers EAGLContext and CAEAGLLayer. Calling it again is harmless.
void registerClasses();

}  // namespace eagl

namespace gl {

// GL_RENDERER and GL_VERSION of the current context ("" without one).
std::string rendererString();
std::string versionString();

}  // namespace gl

#include "eagl/Context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "cg/Image.h"
#include "ns/Log.h"

ZEL_DEFINE_CLASS_NAMED(eagl::Context, "EAGLContext")
ZEL_DEFINE_CLASS_NAMED(ca::EAGLLayer, "CAEAGLLayer")

namespace eagl {

namespace egl_display {

// The process's one EGL display; EGL_NO_DISPLAY when Mesa offers none.
EGLDisplay display() {
    static EGLDisplay d = [] {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        EGLDisplay dpy = EGL_NO_DISPLAY;
        if (getPlatformDisplay) dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (dpy == EGL_NO_DISPLAY) {
            ns::logWarning("EAGLContext: no surfaceless EGL display\n");
            return EGL_NO_DISPLAY;
        }
        EGLint major = 0, minor = 0;
        if (!eglInitialize(dpy, &major, &minor)) {
            ns::logWarning("EAGLContext: eglInitialize failed (0x%x)\n", eglGetError());
            return EGL_NO_DISPLAY;
        }
        eglBindAPI(EGL_OPENGL_ES_API);
        return dpy;
    }();
    return d;
}

thread_local std::weak_ptr<Context> current;

}  // namespace egl_display

struct Context::Impl {
    EGLContext context = EGL_NO_CONTEXT;
    // Renderbuffer name -> the layer its storage came from.
    std::map<GLuint, std::weak_ptr<ca::EAGLLayer>> drawables;
    GLuint readFramebuffer = 0;
    std::vector<std::uint8_t> pixels, flipped;
};

std::shared_ptr<Context> Context::createWithAPI(RenderingAPI api) {
    EGLDisplay dpy = egl_display::display();
    if (dpy == EGL_NO_DISPLAY) return nullptr;
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Surfaceless contexts need no config; one is taken when offered.
    if (!eglChooseConfig(dpy, configAttributes, &config, 1, &count) || count < 1) config = EGL_NO_CONFIG_KHR;
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION,
                                        EGLint(api == RenderingAPI::OpenGLES1 ? 1 : int(api)), EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttributes);
    if (ctx == EGL_NO_CONTEXT) {
        ns::logWarning("EAGLContext: eglCreateContext failed (0x%x)\n", eglGetError());
        return nullptr;
    }
    auto c = std::make_shared<Context>();
    c->impl_ = std::make_unique<Impl>();
    c->impl_->context = ctx;
    c->api_ = api;
    return c;
}

Context::~Context() {
    if (!impl_ || impl_->context == EGL_NO_CONTEXT) return;
    EGLDisplay dpy = egl_display::display();
    if (eglGetCurrentContext() == impl_->context) {
        if (impl_->readFramebuffer) glDeleteFramebuffers(1, &impl_->readFramebuffer);
        eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroyContext(dpy, impl_->context);
}

bool Context::setCurrentContext(const std::shared_ptr<Context>& context) {
    EGLDisplay dpy = egl_display::display();
    if (!context) {
        egl_display::current.reset();
        return dpy == EGL_NO_DISPLAY || eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (dpy == EGL_NO_DISPLAY) return false;
    if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, context->impl_->context)) {
        ns::logWarning("EAGLContext: eglMakeCurrent failed (0x%x)\n", eglGetError());
        return false;
    }
    egl_display::current = context;
    return true;
}

std::shared_ptr<Context> Context::currentContext() { return egl_display::current.lock(); }

bool Context::renderbufferStorageFromDrawable(unsigned target, const std::shared_ptr<ca::EAGLLayer>& drawable) {
    if (!drawable || eglGetCurrentContext() != impl_->context) return false;
    const auto bounds = drawable->bounds();
    const double scale = drawable->contentsScale() > 0 ? drawable->contentsScale() : 1;
    const GLsizei w = GLsizei(bounds.size.width * scale), h = GLsizei(bounds.size.height * scale);
    if (w <= 0 || h <= 0) return false;
    GLint name = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &name);
    if (name == 0) return false;
    // Errors of earlier calls are not this one's.
    while (glGetError() != GL_NO_ERROR) {
    }
    glRenderbufferStorage(target, GL_RGBA8, w, h);
    if (glGetError() != GL_NO_ERROR) return false;
    impl_->drawables[GLuint(name)] = drawable;
    return true;
}

bool Context::presentRenderbuffer(unsigned target) {
    (void)target;
    if (eglGetCurrentContext() != impl_->context) return false;
    GLint name = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &name);
    auto it = impl_->drawables.find(GLuint(name));
    if (it == impl_->drawables.end()) return false;
    auto layer = it->second.lock();
    if (!layer) {
        impl_->drawables.erase(it);
        return false;
    }
    GLint w = 0, h = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &w);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &h);
    if (w <= 0 || h <= 0) return false;

    // Read through a framebuffer of our own, so the caller's bindings stay.
    GLint previousRead = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    if (!impl_->readFramebuffer) glGenFramebuffers(1, &impl_->readFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->readFramebuffer);
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, GLuint(name));
    const std::size_t row = std::size_t(w) * 4;
    impl_->pixels.resize(row * std::size_t(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, impl_->pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previousRead));

    // GL's rows run bottom up; an opaque layer's alpha is whole, and with it
    // straight and premultiplied are the same bytes.
    const bool opaque = layer->isOpaque();
    // The fourth byte, read as one word.
    constexpr std::uint32_t kAlpha = std::endian::native == std::endian::little ? 0xff000000u : 0xffu;
    const std::uint32_t alpha = opaque ? kAlpha : 0;
    impl_->flipped.resize(impl_->pixels.size());
    for (GLint y = 0; y < h; ++y) {
        const std::uint8_t* in = impl_->pixels.data() + std::size_t(h - 1 - y) * row;
        std::uint8_t* out = impl_->flipped.data() + std::size_t(y) * row;
        for (std::size_t x = 0; x < row; x += 4) {
            std::uint32_t v;
            std::memcpy(&v, in + x, 4);
            v |= alpha;
            std::memcpy(out + x, &v, 4);
        }
    }
    layer->setContents(cg::Image::createWithRGBA(std::size_t(w), std::size_t(h), impl_->flipped.data(), row, opaque));
    return true;
}

void registerClasses() {
    Context::classObject();
    ca::EAGLLayer::classObject();
}

}  // namespace eagl

namespace gl {

std::string rendererString() {
    if (eglGetCurrentContext() == EGL_NO_CONTEXT) return {};
    const auto* s = glGetString(GL_RENDERER);
    return s ? reinterpret_cast<const char*>(s) : "";
}

std::string versionString() {
    if (eglGetCurrentContext() == EGL_NO_CONTEXT) return {};
    const auto* s = glGetString(GL_VERSION);
    return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace gl

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include "cg/Image.h"
#include "eagl/Context.h"

namespace opengles_test {

GLuint compile(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    EXPECT_TRUE(ok);
    return s;
}

// A layer of 8 x 6 points at contents scale 2, a 4x multisampled buffer
// resolved into the layer's renderbuffer: the drawn triangle and the clear
// colour come back in the layer's contents, top row first.
TEST(EAGLContext, PresentsAResolvedMultisampledFrameIntoTheLayer) {
    auto context = eagl::Context::createWithAPI(eagl::RenderingAPI::OpenGLES2);
    ASSERT_TRUE(context);
    ASSERT_TRUE(eagl::Context::setCurrentContext(context));
    EXPECT_EQ(eagl::Context::currentContext(), context);
    EXPECT_NE(gl::versionString().find("OpenGL ES 3"), std::string::npos) << gl::versionString();

    auto layer = std::make_shared<ca::EAGLLayer>();
    layer->setBounds({0, 0, 8, 6});
    layer->setContentsScale(2);
    layer->setOpaque(true);

    GLuint fb = 0, rb = 0, msaaFb = 0, msaaRb = 0;
    glGenFramebuffers(1, &fb);
    glGenRenderbuffers(1, &rb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
    ASSERT_TRUE(context->renderbufferStorageFromDrawable(GL_RENDERBUFFER, layer));
    GLint w = 0, h = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &w);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 12);

    glGenFramebuffers(1, &msaaFb);
    glGenRenderbuffers(1, &msaaRb);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFb);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaRb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaRb);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

    GLuint program = glCreateProgram();
    glAttachShader(program,
                   compile(GL_VERTEX_SHADER, "attribute vec4 vVertex; void main() { gl_Position = vVertex; }"));
    glAttachShader(program,
                   compile(GL_FRAGMENT_SHADER,
                           "precision mediump float; void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 0.5); }"));
    glLinkProgram(program);
    glUseProgram(program);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The left half of the frame.
    const float quad[] = {-1, -1, 0, -1, -1, 1, 0, 1};
    GLint pos = glGetAttribLocation(program, "vVertex");
    glEnableVertexAttribArray(GLuint(pos));
    glVertexAttribPointer(GLuint(pos), 2, GL_FLOAT, GL_FALSE, 0, quad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFb);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fb);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    ASSERT_TRUE(context->presentRenderbuffer(GL_RENDERBUFFER));

    auto contents = layer->contents();
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->width(), 16u);
    EXPECT_EQ(contents->height(), 12u);
    // Written with alpha 0.5 over opaque blue: the opaque layer shows it whole.
    EXPECT_EQ(contents->pixelAt(3, 6), (cg::Image::RGBA{255, 0, 0, 255}));
    EXPECT_EQ(contents->pixelAt(12, 6), (cg::Image::RGBA{0, 0, 255, 255}));

    // A renderbuffer that came from no layer has nothing to present into.
    GLuint other = 0;
    glGenRenderbuffers(1, &other);
    glBindRenderbuffer(GL_RENDERBUFFER, other);
    EXPECT_FALSE(context->presentRenderbuffer(GL_RENDERBUFFER));
    EXPECT_TRUE(eagl::Context::setCurrentContext(nullptr));
    EXPECT_FALSE(eagl::Context::currentContext());
    EXPECT_FALSE(context->presentRenderbuffer(GL_RENDERBUFFER));
}

}  // namespace opengles_test

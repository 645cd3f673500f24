#include "mapindoorsdk/engine/GLProgram.h"

#include <GLES3/gl3.h>

#include <cstdio>
#include <vector>

#include "ns/Log.h"

namespace indoor {

void checkGlError(const char* label) {
    const GLenum e = glGetError();
    if (e != GL_NO_ERROR) ns::logDebug("(%s) LOGINFO (GLenum:%d)\n", label, int(e));
}

unsigned CompileShader(unsigned type, const char* source) {
    checkGlError(type == GL_VERTEX_SHADER ? "start GL_VERTEX_SHADER glCreateShader"
                                          : "start GL_FRAGMENT_SHADER glCreateShader");
    GLuint shader = glCreateShader(type);
    checkGlError("end glCreateShader");
    if (!shader) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    checkGlError("glShaderSource");
    glCompileShader(shader);
    checkGlError("glCompileShader");
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    checkGlError("glGetShaderiv");
    if (compiled) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length > 0) {
        std::vector<char> log(std::size_t(length) + 1);
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        ns::logWarning("Could not compile shader %d:\n%s\n", int(type), log.data());
    }
    glDeleteShader(shader);
    return 0;
}

void GLProgram::Build(const char* vertexSource, const char* fragmentSource) {
    if (!vertexShader) vertexShader = std::make_unique<unsigned>(0);
    if (*vertexShader) return;
    *vertexShader = CompileShader(GL_VERTEX_SHADER, vertexSource);
    if (!*vertexShader) return;
    checkGlError("GL_VERTEX_SHADER");
    if (!fragmentShader) fragmentShader = std::make_unique<unsigned>(0);
    if (*fragmentShader) return;
    *fragmentShader = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
    if (!*fragmentShader) return;
    checkGlError("GL_FRAGMENT_SHADER");
    program = glCreateProgram();
    checkGlError("glCreateProgram");
    if (!program) return;
    glAttachShader(program, *vertexShader);
    checkGlError("Vertex glAttachShader");
    glAttachShader(program, *fragmentShader);
    checkGlError("Frag glAttachShader");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) return;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length > 0) {
        std::vector<char> log(std::size_t(length) + 1);
        glGetProgramInfoLog(program, length, nullptr, log.data());
        ns::logWarning("Could not link program:\n%s\n", log.data());
    }
    glDeleteProgram(program);
    program = 0;
}

void GLProgram::Use() const { glUseProgram(program); }
int GLProgram::GetAttribLocation(const char* name) const { return glGetAttribLocation(program, name); }
int GLProgram::GetUniformLocation(const char* name) const { return glGetUniformLocation(program, name); }

void GLProgram::Release() {
    // Without a context there is nothing to delete (the program died with it).
    if (!program && !vertexShader && !fragmentShader) return;
    glUseProgram(0);
    if (program) glDeleteProgram(program);
    program = 0;
    if (vertexShader) {
        if (*vertexShader) glDeleteShader(*vertexShader);
        vertexShader.reset();
    }
    if (fragmentShader) {
        if (*fragmentShader) glDeleteShader(*fragmentShader);
        fragmentShader.reset();
    }
}

}  // namespace indoor

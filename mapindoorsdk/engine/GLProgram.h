#pragma once
// A drawing program built from two GLSL ES texts, with GL's error log.
// GL names are plain unsigned here so that the header needs no GL header.

#include <memory>

namespace indoor {

// Writes "(label) LOGINFO (GLenum:n)" for a pending GL error.
void checkGlError(const char* label);
// The shader name, or 0 (its log written out when not empty).
unsigned CompileShader(unsigned type, const char* source);

class GLProgram {
public:
    GLProgram() = default;
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;
    ~GLProgram() { Release(); }

    // Compiles and links; a holder with a compiled shader is not built again.
    void Build(const char* vertexSource, const char* fragmentSource);
    bool IsValid() const { return program != 0; }
    void Use() const;
    int GetAttribLocation(const char* name) const;
    int GetUniformLocation(const char* name) const;
    void Release();

    unsigned program = 0;
    std::unique_ptr<unsigned> vertexShader, fragmentShader;
};

}  // namespace indoor

#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/gl/GL.h"

namespace engine {

// Vertex attribute slots shared by every program of the engine.
enum VertexAttrib : GLuint { kVertexAttribPosition = 0, kVertexAttribTexCoord = 1, kVertexAttribColor = 2 };

// A shader program. Keeps its sources, so that it can be built again when the surface is re-created, and its
// alpha-test reference, which is kept (and read) without a context too.
class GLProgram : public Ref {
public:
    // Autoreleased; the program is built at once when GL is available, else at the first reload with GL.
    static GLProgram* createWithSources(const std::string& vertexSource, const std::string& fragmentSource);
    ~GLProgram() override;

    // Compiles and links; false (the program then draws nothing) when GL rejects it.
    bool build();
    // Forgets the GL object without deleting it (the old context is gone) and builds again.
    void reload();
    GLuint getProgram() const { return m_program; }
    bool isLinked() const { return m_program != 0; }

    // Builds it if it is not built yet; false when there is no GL or it cannot be built.
    bool prepare();
    // Makes it current and sets the matrix (column-major 4 x 4) and the alpha reference; uniforms are sent
    // only when they differ from what the program last got.
    void use(const float* mvp);
    // Fragments with alpha at or below it are discarded by the alpha-test program.
    void setAlphaValue(float value);
    float getAlphaValue() const { return m_alphaValue; }
    const std::string& getLog() const { return m_log; }

private:
    GLProgram() = default;
    GLuint m_program = 0;
    GLint m_uMVP = -1, m_uTexture = -1, m_uAlpha = -1;
    float m_alphaValue = 0;
    // What the program holds now; invalid after a build.
    float m_sentMVP[16] = {};
    float m_sentAlpha = 0;
    bool m_sentValid = false;
    std::string m_vertexSource, m_fragmentSource, m_log;
};

// The engine's built-in programs, by name.
extern const char* const kShader_PositionTextureColor;
extern const char* const kShader_PositionTextureColorAlphaTest;
extern const char* const kShader_PositionColor;

class ShaderCache {
public:
    static ShaderCache& getInstance();
    // The program under the name; the built-in ones are made on first use.
    GLProgram* getProgram(const std::string& name);
    void addProgram(GLProgram* program, const std::string& name);
    // Builds every program again (after a new surface).
    void reloadDefaultShaders();
    void purge();

private:
    ShaderCache() = default;
    ~ShaderCache();
    void loadDefaults();
    std::map<std::string, GLProgram*> m_programs;  // retained
};

}  // namespace engine

/*
 * Builds GL programs from source text and caches them by name. ShaderCache makes the built-in ones
 * when a lookup first misses and lends out its pointers; GLProgram compiles, links and sends the
 * uniforms in use(). Without a GL context the objects still exist with their sources and alpha
 * reference, and the build waits until prepare() or reload() finds a context. Gathered quads
 * depend on a program's state, so changing the alpha reference or destroying the program flushes
 * the renderer first.
 */
#include "engine/render/Shader.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/gl/GLState.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"

namespace engine {

const char* const kShader_PositionTextureColor = "ShaderPositionTextureColor";
const char* const kShader_PositionTextureColorAlphaTest = "ShaderPositionTextureColorAlphaTest";
const char* const kShader_PositionColor = "ShaderPositionColor";

namespace {

const char* kVertexPositionTextureColor = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* kFragmentPositionTextureColor = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    // Fills carry a texture coordinate far outside any texture: a white texel.
    lowp vec4 texel = v_texCoord.x < -2048.0 ? vec4(1.0) : texture2D(u_texture, v_texCoord);
    gl_FragColor = v_color * texel;
}
)";

// The test reads the texture's own alpha, before the vertex colour is applied, so a faded node
// keeps its shape. With a reference of 0.5 a texel of alpha 0.5 is dropped and one of 0.6 stays. A
// discarded fragment leaves the stencil buffer untouched as well.
const char* kFragmentAlphaTest = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform lowp float u_alphaValue;
void main() {
    lowp vec4 texel = texture2D(u_texture, v_texCoord);
    if (texel.a <= u_alphaValue) discard;
    gl_FragColor = v_color * texel;
}
)";

const char* kVertexPositionColor = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
}
)";

const char* kFragmentPositionColor = R"(
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// GLSL ES 1.00 sources; a desktop GL context gets the precision words defined away.
std::string prefixed(const std::string& source, bool fragment) {
    // Needs a current context; a null version string is treated as desktop GL. The #version line
    // must precede the rest of the source, so it is put in front here and is not part of the
    // shader texts.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
    bool es = version && std::string(version).find("ES") != std::string::npos;
    if (es) return std::string("#version 100\n") + (fragment ? "precision mediump float;\n" : "") + source;
    return "#version 120\n#define lowp\n#define mediump\n#define highp\n" + source;
}

// Returns 0 on failure, with GL's message appended to the log. The caller owns a shader it gets
// back and has to delete it.
GLuint compile(GLenum type, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(type);
    if (!shader) return 0;
    std::string full = prefixed(source, type == GL_FRAGMENT_SHADER);
    const char* text = full.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[1024] = {};
        glGetShaderInfoLog(shader, sizeof buffer - 1, nullptr, buffer);
        log += buffer;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLProgram* GLProgram::createWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    auto* p = new GLProgram();
    p->m_vertexSource = vertexSource;
    p->m_fragmentSource = fragmentSource;
    p->build();
    p->autorelease();
    return p;
}

GLProgram::~GLProgram() {
    // Quads gathered for this program are drawn while it still exists.
    Renderer::flush();
    if (m_program && GLContext::isAvailable()) glDeleteProgram(m_program);
}

bool GLProgram::build() {
    if (!GLContext::isAvailable()) return false;
    // A program already built is kept, which is why reload() zeroes the name before it calls this.
    if (m_program) return true;
    m_log.clear();
    GLuint vs = compile(GL_VERTEX_SHADER, m_vertexSource, m_log);
    GLuint fs = compile(GL_FRAGMENT_SHADER, m_fragmentSource, m_log);
    if (!vs || !fs) {
        // One of the two may have compiled, and nothing else would delete it.
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        std::fprintf(stderr, "engine: shader compile failed: %s\n", m_log.c_str());
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute slots take effect at link time, so they are bound before glLinkProgram. With the
    // slots fixed, one vertex layout fits all the programs.
    glBindAttribLocation(program, kVertexAttribPosition, "a_position");
    glBindAttribLocation(program, kVertexAttribTexCoord, "a_texCoord");
    glBindAttribLocation(program, kVertexAttribColor, "a_color");
    glLinkProgram(program);
    // The shaders stay alive while attached; this only marks them to go away together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[1024] = {};
        glGetProgramInfoLog(program, sizeof buffer - 1, nullptr, buffer);
        m_log += buffer;
        std::fprintf(stderr, "engine: shader link failed: %s\n", m_log.c_str());
        glDeleteProgram(program);
        return false;
    }
    m_program = program;
    // The uniforms of a freshly linked program start at zero, so what was recorded for the
    // previous one no longer holds and use() must send everything again.
    m_sentValid = false;
    // A location is -1 when the program has no such uniform, as with u_texture in the colour-only
    // program; use() skips those.
    m_uMVP = glGetUniformLocation(program, "u_MVPMatrix");
    m_uTexture = glGetUniformLocation(program, "u_texture");
    m_uAlpha = glGetUniformLocation(program, "u_alphaValue");
    return true;
}

void GLProgram::reload() {
    m_program = 0;
    build();
}

bool GLProgram::prepare() {
    if (!GLContext::isAvailable()) return false;
    // A failed build leaves m_program at 0, so the next call tries again.
    return m_program || build();
}

void GLProgram::setAlphaValue(float value) {
    if (value == m_alphaValue) return;
    // Quads gathered with the old reference are drawn with it.
    Renderer::flush();
    m_alphaValue = value;
}

void GLProgram::use(const float* mvp) {
    if (!prepare()) return;
    gl::useProgram(m_program);
    // Uniform values belong to the program object and survive a switch to another program, so
    // comparing with what this one last got is enough.
    if (m_sentValid && std::memcmp(m_sentMVP, mvp, sizeof m_sentMVP) == 0 && m_sentAlpha == m_alphaValue)
        return;
    if (m_uMVP >= 0) glUniformMatrix4fv(m_uMVP, 1, GL_FALSE, mvp);
    // The sampler stays on texture unit 0, so it is sent just once after each build.
    if (!m_sentValid && m_uTexture >= 0) glUniform1i(m_uTexture, 0);
    if (m_uAlpha >= 0) glUniform1f(m_uAlpha, m_alphaValue);
    std::memcpy(m_sentMVP, mvp, sizeof m_sentMVP);
    m_sentAlpha = m_alphaValue;
    m_sentValid = true;
}

ShaderCache& ShaderCache::getInstance() {
    static ShaderCache cache;
    return cache;
}

ShaderCache::~ShaderCache() {
    // The context may be gone at exit: drop the GL names without deleting them.
    for (auto& [name, program] : m_programs) program->release();
}

void ShaderCache::loadDefaults() {
    auto add = [this](const char* name, const char* vs, const char* fs) {
        // A name already present is kept, so a program added earlier under a built-in name is not
        // replaced.
        if (m_programs.count(name)) return;
        GLProgram* p = GLProgram::createWithSources(vs, fs);
        // The new program is autoreleased; this reference is the cache's own.
        p->retain();
        m_programs[name] = p;
    };
    add(kShader_PositionTextureColor, kVertexPositionTextureColor, kFragmentPositionTextureColor);
    add(kShader_PositionTextureColorAlphaTest, kVertexPositionTextureColor, kFragmentAlphaTest);
    add(kShader_PositionColor, kVertexPositionColor, kFragmentPositionColor);
}

GLProgram* ShaderCache::getProgram(const std::string& name) {
    auto it = m_programs.find(name);
    if (it != m_programs.end()) return it->second;
    // An unknown name gets here too. Once the built-in programs exist this adds nothing, and the
    // second lookup returns null.
    loadDefaults();
    it = m_programs.find(name);
    return it == m_programs.end() ? nullptr : it->second;
}

void ShaderCache::addProgram(GLProgram* program, const std::string& name) {
    if (!program) return;
    // Retained before the old entry is released, so that adding the same program again under its
    // name cannot destroy it.
    program->retain();
    auto it = m_programs.find(name);
    if (it != m_programs.end()) {
        it->second->release();
        it->second = program;
    } else {
        m_programs[name] = program;
    }
}

// Programs put in through addProgram() are rebuilt as well. The old GL names are dropped without
// being deleted, so this belongs after the old context is gone.
void ShaderCache::reloadDefaultShaders() {
    for (auto& [name, program] : m_programs) program->reload();
}

// Pointers from getProgram() are borrowed, so one that was not retained must not be used after
// this. The next lookup makes the built-in programs anew.
void ShaderCache::purge() {
    for (auto& [name, program] : m_programs) program->release();
    m_programs.clear();
}

}  // namespace engine

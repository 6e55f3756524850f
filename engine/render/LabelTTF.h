#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gl/GLState.h"
#include "engine/render/ColorMarkup.h"
#include "engine/render/TextureAtlas.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// The system font used when a label's font cannot be found.
extern const char* const kFallbackFontPath;
// The system font that covers Hangul, Kana and Han, for the characters the others lack.
extern const char* const kCjkFontPath;

// A text drawn with a TrueType font, with the colour mark-up of ColorMarkup.h. Layout and measuring happen on
// every change and need no GL; the picture is rendered (and uploaded) when it is drawn.
class LabelTTF : public Node {
public:
    static LabelTTF* create();  // autoreleased, empty, in the fallback font at 12
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions = Size(), TextHAlignment hAlign = TextHAlignment::LEFT,
                            TextVAlignment vAlign = TextVAlignment::TOP);
    LabelTTF();
    ~LabelTTF() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size(), TextHAlignment hAlign = TextHAlignment::LEFT,
                        TextVAlignment vAlign = TextVAlignment::TOP);

    void setString(const std::string& text);
    const std::string& getString() const { return m_string; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return m_fontName; }
    // The font file in use (the fallback when the name was not found).
    const std::string& getFontPath() const { return m_fontPath; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    // The wrapping box: a width above 0 wraps lines; a height above 0 fixes the height. (0, 0) fits the text.
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_dimensions; }
    // Lines wider than this (above 0) wrap, at spaces or between CJK characters, while the label keeps the
    // size of its text: a text that would run past the width it may take grows in height instead. A wrapping
    // box of its own (dimensions) wraps at the narrower of the two.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return m_maxLineWidth; }
    void setHorizontalAlignment(TextHAlignment a);
    TextHAlignment getHorizontalAlignment() const { return m_hAlign; }
    void setVerticalAlignment(TextVAlignment a);
    TextVAlignment getVerticalAlignment() const { return m_vAlign; }

    // The colour of text outside coloured runs (the node's colour tints the whole label on top of it).
    void setFontFillColor(const Color3B& color);
    const Color3B& getFontFillColor() const { return m_fillColor; }
    // A black shadow moved by the offset (y up), with opacity 0..1, blurred by `blur` pixels.
    void enableShadow(const Size& offset, float opacity, float blur);
    void disableShadow();
    bool isShadowEnabled() const { return m_shadow; }
    void enableStroke(const Color3B& color, float size);
    void disableStroke();
    bool isStrokeEnabled() const { return m_stroke; }

    // The runs after parsing the mark-up, and the laid-out lines (plain text).
    const std::vector<TextRun>& getRuns() const { return m_runs; }
    const std::vector<std::string>& getLines() const { return m_lines; }

    void setBlendFunc(const gl::BlendFunc& f) { m_blend = f; }
    const gl::BlendFunc& getBlendFunc() const { return m_blend; }
    // Renders now when the text changed; the texture is null for an empty label. With a context the picture
    // usually lies in a page of the shared label atlas, which this answers.
    Texture2D* getTexture();
    void draw() override;

private:
    struct Glyph {
        char32_t code;
        Color3B color;
        float x;  // pen position in its line
        int line;
    };
    void relayout();
    void render();

    std::string m_string, m_fontName, m_fontPath;
    float m_fontSize = 12;
    Size m_dimensions;
    float m_maxLineWidth = 0;
    TextHAlignment m_hAlign = TextHAlignment::LEFT;
    TextVAlignment m_vAlign = TextVAlignment::TOP;
    Color3B m_fillColor;
    bool m_shadow = false;
    Size m_shadowOffset;
    float m_shadowOpacity = 0, m_shadowBlur = 0;
    bool m_stroke = false;
    Color3B m_strokeColor{0, 0, 0};
    float m_strokeSize = 0;
    gl::BlendFunc m_blend = gl::kBlendPremultiplied;

    std::vector<TextRun> m_runs;
    std::vector<std::string> m_lines;
    std::vector<Glyph> m_glyphs;
    std::vector<float> m_lineWidths;
    float m_lineHeight = 0, m_ascender = 0;
    int m_pad = 0;  // room for the stroke around the text
    int m_shadowLeft = 0, m_shadowRight = 0, m_shadowTop = 0, m_shadowBottom = 0;
    bool m_dirty = true;
    Texture2D* m_texture = nullptr;  // retained; the picture's own texture when it is not in the atlas
    TextureAtlas::Slot m_slot;       // the picture's place in the shared atlas, with a context
};

}  // namespace engine

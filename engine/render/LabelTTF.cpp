/*
 * Lays out text with colour markup, paints it into one RGBA picture and draws that as a quad.
 * Setters that affect glyphs or size run relayout(), which measures and breaks the text, sets the
 * content size and marks the picture dirty. The pixels are made later: draw() calls getTexture(),
 * which calls render() when the label is dirty. Font faces, their current pixel sizes and the
 * measured advances are shared by the labels, so facesFor() has to run before glyphs are measured
 * or painted.
 */
#include "engine/render/LabelTTF.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <unordered_map>

#include "engine/base/FileUtils.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

// When either file cannot be opened, face() gives null and Faces::pick() passes over it.
const char* const kFallbackFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kCjkFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

namespace {

// Faces stay open for the life of the process; the labels share them.
class FontLibrary {
public:
    static FontLibrary& get() {
        static FontLibrary lib;
        return lib;
    }
    // Failures are cached as null too, so a missing or broken file is read once and not at each
    // relayout.
    FT_Face face(const std::string& path) {
        if (path.empty() || !m_library) return nullptr;
        auto it = m_faces.find(path);
        if (it != m_faces.end()) return it->second;
        FT_Face f = nullptr;
        // FreeType reads from this buffer for as long as the face is open and makes no copy, so
        // the bytes must stay in m_data, unchanged. Map entries keep their address when others are
        // added.
        std::vector<uint8_t>& bytes = m_data[path];
        if (!FileUtils::getInstance().getFileData(path, bytes) || bytes.empty() ||
            FT_New_Memory_Face(m_library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &f) != 0) {
            f = nullptr;
            m_data.erase(path);
        }
        m_faces[path] = f;
        return f;
    }
    // The font file for a name: the name as a resource, then with ".ttf", then the fallback.
    std::string resolve(const std::string& name) {
        // The name "Title" is tried as "Title", "Title.ttf", "fonts/Title" and "fonts/Title.ttf".
        // Calling face() here opens the file, so one that exists but is no readable font is passed
        // over. An empty name goes straight to the fallback.
        auto& fu = FileUtils::getInstance();
        for (const std::string& candidate :
             {name, name + ".ttf", "fonts/" + name, "fonts/" + name + ".ttf"}) {
            if (name.empty()) break;
            std::string full = fu.fullPathForFilename(candidate);
            if (!full.empty() && fu.isFileExist(full) && face(full)) return full;
        }
        return kFallbackFontPath;
    }

private:
    FontLibrary() {
        if (FT_Init_FreeType(&m_library) != 0) m_library = nullptr;
    }
    ~FontLibrary() {
        // Faces go before the library that owns them, and both before m_data, whose bytes they
        // still use: members are destroyed after this body has run.
        for (auto& [path, f] : m_faces)
            if (f) FT_Done_Face(f);
        if (m_library) FT_Done_FreeType(m_library);
    }
    FT_Library m_library = nullptr;
    std::map<std::string, FT_Face> m_faces;
    std::map<std::string, std::vector<uint8_t>> m_data;
};

// Bounded UTF-8 decoding; a malformed sequence gives U+FFFD and moves on by one byte.
std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xE2 >> 4 is 0xE, so three bytes. A stray continuation
        // byte (0x80 to 0xBF) matches nothing and gives 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the
            // euro sign.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skipping one byte rather than len keeps what follows a broken lead byte: E2 41 42
            // gives U+FFFD, then "A" and "B".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// The reverse of decodeUtf8(), used to rebuild the text of a line from its glyphs. U+00E9 becomes
// C3 A9: 0xE9 >> 6 is 3, and the low six bits are 0x29.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Ideographs and kana break anywhere. Korean, written with spaces between its words, breaks at the spaces
// as Latin script does (a word wider than the box still breaks between its characters).
bool breaksAnywhere(char32_t c) {
    const bool hangul = (c >= 0x3130 && c < 0x3190) || (c >= 0xAC00 && c < 0xD7B0);
    return c >= 0x2E80 && c < 0xFF00 && !hangul;
}

// Closing punctuation stays at the end of the line before it: a line never begins with it. The plain
// ASCII marks count too, since Korean (and Japanese or Chinese typed with them) ends its sentences and
// questions with them right after a character that breaks anywhere.
bool closesLine(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"。、，．！？：；」』）】〕〉》］｝・ーッっゃゅょ?!.,:;)]}…’”";
    return kClosing.find(c) != std::u32string_view::npos;
}

// A character the label's font lacks is drawn from the fallback font, then from the CJK font, so that
// Korean, Japanese and Chinese texts never come out as boxes.
struct Faces {
    FT_Face main = nullptr, fallback = nullptr, cjk = nullptr;
    FT_UInt px = 0;
    // FT_Get_Char_Index() gives 0 for a character the face lacks. When no face has it, the main
    // face is returned and draws its own missing-glyph shape; null comes back only when neither
    // main nor fallback is open.
    FT_Face pick(char32_t c) const {
        for (FT_Face f : {main, fallback, cjk})
            if (f && FT_Get_Char_Index(f, c)) return f;
        return main ? main : fallback;
    }
};

// Setting a face's size recomputes its metrics; the faces are shared, so it is done only on a change.
void setPixelSize(FT_Face face, FT_UInt px) {
    static std::unordered_map<FT_Face, FT_UInt> sizes;
    // A face seen for the first time starts at 0, which facesFor() never asks for, so its size
    // does get set. A failed call leaves the old value and is tried again next time.
    FT_UInt& current = sizes[face];
    if (current == px) return;
    if (FT_Set_Pixel_Sizes(face, 0, px) == 0) current = px;
}

// Call this before loading glyphs, even if the label has not changed: another label may have set
// the same faces to another size. Sizes are rounded to whole pixels, at least 1, so 12.4 gives 12
// and 0.3 gives 1.
Faces facesFor(const std::string& path, float size) {
    Faces f;
    f.main = FontLibrary::get().face(path);
    f.fallback = FontLibrary::get().face(kFallbackFontPath);
    f.cjk = FontLibrary::get().face(kCjkFontPath);
    f.px = static_cast<FT_UInt>(std::max(1.0f, std::round(size)));
    for (FT_Face face : {f.main, f.fallback, f.cjk})
        if (face) setPixelSize(face, f.px);
    return f;
}

// Loading a glyph to learn its advance is most of a relayout; a list refilling its rows every frame asks for
// the same few characters again and again, so the advances are kept per face, size and character.
float advanceOf(const Faces& faces, char32_t c) {
    struct Key {
        FT_Face face;
        FT_UInt px;
        char32_t c;
        bool operator==(const Key& o) const { return face == o.face && px == o.px && c == o.c; }
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.face) ^ (static_cast<size_t>(k.px) << 21) ^
                   (static_cast<size_t>(k.c) * 0x9E3779B97F4A7C15ull);
        }
    };
    static std::unordered_map<Key, float, Hash> advances;
    // The key names the main face even if the glyph comes from another one. That is enough, since
    // the fallback and CJK faces are the same for all labels, so main face and character settle
    // what pick() returns.
    const Key key{faces.main ? faces.main : faces.fallback, faces.px, c};
    auto it = advances.find(key);
    if (it != advances.end()) return it->second;
    FT_Face face = faces.pick(c);
    float adv = 0;
    if (face && FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0)
        adv = static_cast<float>(face->glyph->advance.x) / 64.0f;
    advances.emplace(key, adv);
    return adv;
}

}  // namespace

LabelTTF* LabelTTF::create() {
    auto* l = new LabelTTF();
    l->initWithString("", "", 12);
    l->autorelease();
    return l;
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* l = new LabelTTF();
    l->initWithString(text, fontName, fontSize, dimensions, hAlign, vAlign);
    l->autorelease();
    return l;
}

LabelTTF::LabelTTF() {
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

LabelTTF::~LabelTTF() {
    // The picture may be in a texture of the label's own or in an atlas slot, so both are given
    // back.
    if (m_texture) m_texture->release();
    TextureAtlas::getInstance().release(m_slot);
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    m_string = text;
    m_fontName = fontName;
    // The path must be resolved before relayout(), which opens the faces by it.
    m_fontPath = FontLibrary::get().resolve(fontName);
    m_fontSize = fontSize > 0 ? fontSize : 1;
    m_dimensions = dimensions;
    m_hAlign = hAlign;
    m_vAlign = vAlign;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    relayout();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    if (text == m_string) return;
    m_string = text;
    relayout();
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == m_fontName) return;
    m_fontName = fontName;
    m_fontPath = FontLibrary::get().resolve(fontName);
    relayout();
}

void LabelTTF::setFontSize(float size) {
    // A size of zero or less leaves the label as it was, whereas initWithString() turns it into 1.
    if (size <= 0 || size == m_fontSize) return;
    m_fontSize = size;
    relayout();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == m_dimensions) return;
    m_dimensions = dimensions;
    relayout();
}

void LabelTTF::setMaxLineWidth(float width) {
    // 0 means no limit of its own; negative widths are taken as 0.
    width = std::max(0.0f, width);
    if (width == m_maxLineWidth) return;
    m_maxLineWidth = width;
    relayout();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment a) {
    if (a == m_hAlign) return;
    m_hAlign = a;
    // Alignment moves the lines inside the box but changes neither the breaks nor the size, so
    // repainting is enough.
    m_dirty = true;
}

void LabelTTF::setVerticalAlignment(TextVAlignment a) {
    if (a == m_vAlign) return;
    m_vAlign = a;
    m_dirty = true;
}

void LabelTTF::setFontFillColor(const Color3B& color) {
    if (color == m_fillColor) return;
    m_fillColor = color;
    // Glyphs carry their colour from relayout(), so marking the picture dirty would repaint them
    // in the old one.
    relayout();
}

void LabelTTF::enableShadow(const Size& offset, float opacity, float blur) {
    // Values come from layout files: a shadow far off or a not-a-number would size the picture beyond
    // reason.
    auto bounded = [](float v, float lo, float hi) { return std::isnan(v) ? 0.0f : std::clamp(v, lo, hi); };
    m_shadow = true;
    m_shadowOffset = Size(bounded(offset.width, -256.0f, 256.0f), bounded(offset.height, -256.0f, 256.0f));
    m_shadowOpacity = bounded(opacity, 0.0f, 1.0f);
    m_shadowBlur = bounded(blur, 0.0f, 32.0f);
    // The shadow's margins are part of the content size, so the layout has to be redone, not just
    // the picture.
    relayout();
}

void LabelTTF::disableShadow() {
    if (!m_shadow) return;
    m_shadow = false;
    relayout();
}

void LabelTTF::enableStroke(const Color3B& color, float size) {
    // On with the values given, even a size of 0 (which draws no outline); a size that is no number is 0.
    m_stroke = true;
    m_strokeColor = color;
    m_strokeSize = size > 0 ? std::clamp(size, 0.0f, 32.0f) : 0.0f;
    // The outline pads the box and narrows the room for text, so lines may break elsewhere.
    relayout();
}

void LabelTTF::disableStroke() {
    if (!m_stroke) return;
    m_stroke = false;
    relayout();
}

// Rebuilds runs, glyphs, lines and content size from the current settings, in four steps: font
// metrics and width limit, tokens, lines, box. A glyph's x counts from the start of its line;
// render() adds alignment and margins.
void LabelTTF::relayout() {
    m_dirty = true;
    m_runs = parseColorMarkup(m_string);
    m_glyphs.clear();
    m_lines.clear();
    m_lineWidths.clear();
    Faces faces = facesFor(m_fontPath, m_fontSize);
    // Line height and ascender come from this one face, so lines stay evenly spaced even when some
    // characters are drawn from another font.
    FT_Face metricsFace = faces.main ? faces.main : faces.fallback;
    if (!metricsFace) {
        m_lineHeight = m_ascender = 0;
        setContentSize(Size());
        return;
    }
    m_lineHeight = std::ceil(static_cast<float>(metricsFace->size->metrics.height) / 64.0f);
    m_ascender = std::ceil(static_cast<float>(metricsFace->size->metrics.ascender) / 64.0f);
    // Room for the outline on each side, in whole pixels: a stroke of 1.5 pads by 2.
    m_pad = m_stroke ? static_cast<int>(std::ceil(m_strokeSize)) : 0;
    float maxWidth = m_dimensions.width > 0 ? m_dimensions.width : 0;
    // The narrower of the two limits counts: a box of 200 with a line limit of 150 wraps at 150,
    // and a padding of 2 then leaves 146 for the text.
    if (m_maxLineWidth > 0 && (maxWidth <= 0 || m_maxLineWidth < maxWidth)) maxWidth = m_maxLineWidth;
    if (maxWidth > 0) maxWidth -= 2 * m_pad;

    // Tokens: a word, a space, a character that breaks anywhere, or a line break.
    struct Token {
        std::vector<Glyph> glyphs;
        float width = 0;
        bool space = false, newline = false;
    };
    // The list outlives the loop over the runs, so a word whose colour changes halfway remains one
    // token and does not break there.
    std::vector<Token> tokens;
    for (const auto& run : m_runs) {
        Color3B color = run.hasColor ? run.color : m_fillColor;
        for (char32_t c : decodeUtf8(run.text)) {
            if (c == '\r') continue;
            if (c == '\t') c = ' ';
            bool space = c == ' ', newline = c == '\n';
            // A glued character joins the last token. "Hi, 你好。" becomes "Hi,", a space, "你" and
            // "好。". Spaces and line breaks stand alone, so the token looked at here has at least
            // one glyph when back() is called on it.
            bool glue =
                !space && !newline && !tokens.empty() && !tokens.back().space && !tokens.back().newline &&
                (closesLine(c) || (!breaksAnywhere(c) && !breaksAnywhere(tokens.back().glyphs.back().code)));
            if (!glue) tokens.push_back(Token{{}, 0, space, newline});
            if (newline) continue;
            float adv = advanceOf(faces, c);
            // For now x counts from the start of the token and the line is a placeholder; place()
            // writes the final values.
            tokens.back().glyphs.push_back(Glyph{c, color, tokens.back().width, 0});
            tokens.back().width += adv;
        }
    }

    int line = 0;
    float x = 0;
    std::string text;
    auto endLine = [&]() {
        // Trailing spaces take no room.
        while (!m_glyphs.empty() && m_glyphs.back().line == line && m_glyphs.back().code == ' ') {
            // The width goes back to where the space began. Checking the line keeps glyphs of
            // earlier lines, and removing one byte from text is right because a space takes one
            // byte in UTF-8.
            x = m_glyphs.back().x;
            m_glyphs.pop_back();
            if (!text.empty()) text.pop_back();
        }
        m_lines.push_back(text);
        m_lineWidths.push_back(x);
        text.clear();
        x = 0;
        ++line;
    };
    auto place = [&](const Glyph& g, float adv) {
        m_glyphs.push_back(Glyph{g.code, g.color, x, line});
        appendUtf8(text, g.code);
        x += adv;
    };
    for (const auto& t : tokens) {
        if (t.newline) {
            endLine();
            continue;
        }
        // With a limit of 100, x = 70 and a word of 40, the word starts a new line. Without x > 0,
        // a word wider than the box would first leave an empty line.
        if (maxWidth > 0 && x > 0 && x + t.width > maxWidth) {
            if (t.space) continue;  // the break eats the space
            endLine();
        }
        for (size_t i = 0; i < t.glyphs.size(); ++i) {
            // Advances are recovered from the stored positions: x values of 0, 7 and 12 in a token
            // 18 wide give 7, 5 and 6.
            float adv = (i + 1 < t.glyphs.size() ? t.glyphs[i + 1].x : t.width) - t.glyphs[i].x;
            // A word wider than the box breaks between characters.
            if (maxWidth > 0 && x > 0 && x + adv > maxWidth && !t.space && !closesLine(t.glyphs[i].code))
                endLine();
            // Spaces at the start of a later line are dropped when wrapping is on; leading spaces
            // on the first line stay as an indent.
            if (t.space && x == 0 && line > 0 && maxWidth > 0) continue;
            place(t.glyphs[i], adv);
        }
    }
    // Closes the last line. Text ending in a line break gets one more, empty line: "a\n" has two.
    // An empty string passes through here as well, and the check below then removes its line.
    if (!text.empty() || m_lines.empty() || !tokens.empty()) endLine();
    if (m_string.empty()) {
        m_lines.clear();
        m_lineWidths.clear();
    }

    float textWidth = 0;
    for (float w : m_lineWidths) textWidth = std::max(textWidth, w);
    float textHeight = m_lines.empty() ? 0 : m_lineHeight * static_cast<float>(m_lines.size());
    m_shadowLeft = m_shadowRight = m_shadowTop = m_shadowBottom = 0;
    if (m_shadow) {
        // The blur spreads to all sides and the offset shifts it, positive height being up. Blur 2
        // with offset (3, -3) gives left 0, right 5, top 0, bottom 5; a margin that would be
        // negative is 0.
        float b = std::ceil(m_shadowBlur);
        m_shadowLeft = static_cast<int>(std::max(0.0f, std::ceil(b - m_shadowOffset.width)));
        m_shadowRight = static_cast<int>(std::max(0.0f, std::ceil(b + m_shadowOffset.width)));
        m_shadowTop = static_cast<int>(std::max(0.0f, std::ceil(b + m_shadowOffset.height)));
        m_shadowBottom = static_cast<int>(std::max(0.0f, std::ceil(b - m_shadowOffset.height)));
    }
    // A dimension that was set wins over the measured one. Otherwise a text 50.3 wide with a
    // padding of 2 gives 51 + 4 = 55. The shadow's margins are added outside this box in either
    // case.
    float boxW = m_dimensions.width > 0 ? m_dimensions.width : std::ceil(textWidth) + 2 * m_pad;
    float boxH = m_dimensions.height > 0 ? m_dimensions.height : textHeight + 2 * m_pad;
    // Without lines, the padding alone must not give the label a size.
    if (m_lines.empty() && m_dimensions.width <= 0) boxW = 0;
    if (m_lines.empty() && m_dimensions.height <= 0) boxH = 0;
    if (boxW <= 0 || boxH <= 0) {
        setContentSize(Size(std::max(0.0f, boxW), std::max(0.0f, boxH)));
        return;
    }
    setContentSize(Size(boxW + m_shadowLeft + m_shadowRight, boxH + m_shadowTop + m_shadowBottom));
}

// Paints the glyphs placed by relayout() into float buffers, derives outline and shadow from their
// coverage, and stacks the three into 8-bit pixels. The dirty flag is cleared first, so a label
// with nothing to show is not painted again on each draw.
void LabelTTF::render() {
    m_dirty = false;
    int W = static_cast<int>(std::ceil(m_contentSize.width)),
        H = static_cast<int>(std::ceil(m_contentSize.height));
    // A picture over 4096 on a side is not made at all: the label gives up its texture and slot
    // and draws nothing.
    if (W <= 0 || H <= 0 || m_glyphs.empty() || W > 4096 || H > 4096) {
        if (m_texture) m_texture->release();
        m_texture = nullptr;
        TextureAtlas::getInstance().release(m_slot);
        return;
    }
    Faces faces = facesFor(m_fontPath, m_fontSize);
    size_t n = static_cast<size_t>(W) * H;
    // Coverage is kept apart from colour because outline and shadow need just the shape of the
    // text.
    std::vector<float> cover(n, 0.0f);
    std::vector<float> fill(n * 4, 0.0f);  // premultiplied

    float boxW = static_cast<float>(W - m_shadowLeft - m_shadowRight),
          boxH = static_cast<float>(H - m_shadowTop - m_shadowBottom);
    float innerW = boxW - 2 * m_pad, innerH = boxH - 2 * m_pad;
    float textH = m_lineHeight * static_cast<float>(m_lines.size());
    // The factor is the share of the spare room put before the text. An inner height of 40 with 28
    // of text, centred, starts floor(12 * 0.5) = 6 lower.
    float k = m_vAlign == TextVAlignment::TOP ? 0 : m_vAlign == TextVAlignment::CENTER ? 0.5f : 1.0f;
    float top = static_cast<float>(m_shadowTop + m_pad) + std::floor((innerH - textH) * k);
    float h = m_hAlign == TextHAlignment::LEFT ? 0 : m_hAlign == TextHAlignment::CENTER ? 0.5f : 1.0f;

    for (const Glyph& g : m_glyphs) {
        FT_Face face = faces.pick(g.code);
        if (!face || FT_Load_Char(face, g.code, FT_LOAD_RENDER) != 0) continue;
        const FT_Bitmap& bm = face->glyph->bitmap;
        // Glyphs without pixels, such as a space, have no buffer; bitmaps that are not 8-bit grey
        // are left out too.
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || !bm.buffer) continue;
        float lineW = g.line < static_cast<int>(m_lineWidths.size()) ? m_lineWidths[g.line] : 0;
        int left = static_cast<int>(
                       std::floor(static_cast<float>(m_shadowLeft + m_pad) + (innerW - lineW) * h + g.x)) +
                   face->glyph->bitmap_left;
        int baseline = static_cast<int>(top + m_lineHeight * static_cast<float>(g.line) + m_ascender);
        int y0 = baseline - face->glyph->bitmap_top;
        float cr = g.color.r / 255.0f, cg = g.color.g / 255.0f, cb = g.color.b / 255.0f;
        for (unsigned row = 0; row < bm.rows; ++row) {
            int y = y0 + static_cast<int>(row);
            if (y < 0 || y >= H) continue;
            // Rows lie pitch bytes apart, which may be more than the bitmap's width.
            const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
            for (unsigned col = 0; col < bm.width; ++col) {
                int x = left + static_cast<int>(col);
                if (x < 0 || x >= W) continue;
                float a = src[col] / 255.0f;
                if (a <= 0) continue;
                size_t p = static_cast<size_t>(y) * W + x;
                // The maximum, not the sum, keeps the coverage at 1 or less where glyphs overlap.
                // The colour below is blended over what is already there, in premultiplied form.
                cover[p] = std::max(cover[p], a);
                float* d = &fill[p * 4];
                d[0] = cr * a + d[0] * (1 - a);
                d[1] = cg * a + d[1] * (1 - a);
                d[2] = cb * a + d[2] * (1 - a);
                d[3] = a + d[3] * (1 - a);
            }
        }
    }

    std::vector<float> outline;
    if (m_stroke && m_pad > 0) {
        // Dilation of the coverage by a disc of the stroke's radius.
        outline.assign(n, 0.0f);
        int r = m_pad;
        float r2 = m_strokeSize * m_strokeSize;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                float best = 0;
                // Full coverage cannot be exceeded, so the search stops after the row that finds
                // it. The cost grows with the square of the radius, since each pixel looks at its
                // whole disc.
                for (int dy = -r; dy <= r && best < 1; ++dy) {
                    int yy = y + dy;
                    if (yy < 0 || yy >= H) continue;
                    for (int dx = -r; dx <= r; ++dx) {
                        int xx = x + dx;
                        // The half added to the squared radius decides which pixels on the rim
                        // count: a stroke of 1 takes the four direct neighbours (1 <= 1.5) but not
                        // the diagonal ones (2 > 1.5).
                        if (xx < 0 || xx >= W || static_cast<float>(dx * dx + dy * dy) > r2 + 0.5f) continue;
                        best = std::max(best, cover[static_cast<size_t>(yy) * W + xx]);
                    }
                }
                outline[static_cast<size_t>(y) * W + x] = best;
            }
    }

    std::vector<float> shadow;
    if (m_shadow && m_shadowOpacity > 0) {
        // The outline already covers the glyphs, so when there is one it alone casts the shadow.
        const std::vector<float>& src = outline.empty() ? cover : outline;
        shadow.assign(n, 0.0f);
        // Offsets count upwards and rows downwards, hence the changed sign.
        int ox = static_cast<int>(std::round(m_shadowOffset.width)),
            oy = static_cast<int>(std::round(-m_shadowOffset.height));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                int sx = x - ox, sy = y - oy;
                if (sx >= 0 && sx < W && sy >= 0 && sy < H)
                    shadow[static_cast<size_t>(y) * W + x] = src[static_cast<size_t>(sy) * W + sx];
            }
        int b = static_cast<int>(std::ceil(m_shadowBlur));
        if (b > 0) {
            // Separable box blur.
            std::vector<float> tmp(n, 0.0f);
            // A blur of 2 averages 5 pixels in each direction. Doing rows first and columns next
            // takes 10 reads per pixel instead of 25. Pixels beyond the picture count as 0 but
            // still divide, so the shadow fades towards the edge.
            float norm = 1.0f / static_cast<float>(2 * b + 1);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    float s = 0;
                    for (int d = -b; d <= b; ++d) {
                        int xx = x + d;
                        if (xx >= 0 && xx < W) s += shadow[static_cast<size_t>(y) * W + xx];
                    }
                    tmp[static_cast<size_t>(y) * W + x] = s * norm;
                }
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    float s = 0;
                    for (int d = -b; d <= b; ++d) {
                        int yy = y + d;
                        if (yy >= 0 && yy < H) s += tmp[static_cast<size_t>(yy) * W + x];
                    }
                    shadow[static_cast<size_t>(y) * W + x] = s * norm;
                }
        }
    }

    std::vector<uint8_t> rgba(n * 4);
    float sr = m_strokeColor.r / 255.0f, sg = m_strokeColor.g / 255.0f, sb = m_strokeColor.b / 255.0f;
    // Stacked from back to front: shadow, outline, fill. The values are premultiplied, so the
    // black shadow needs alpha alone, and a layer lets through 1 minus its alpha of what lies
    // below: a fill of 0.25 over a solid outline keeps 0.75 of the outline.
    for (size_t p = 0; p < n; ++p) {
        float c[4] = {0, 0, 0, 0};
        if (!shadow.empty()) c[3] = shadow[p] * m_shadowOpacity;  // black
        if (!outline.empty()) {
            float a = outline[p];
            c[0] = sr * a + c[0] * (1 - a);
            c[1] = sg * a + c[1] * (1 - a);
            c[2] = sb * a + c[2] * (1 - a);
            c[3] = a + c[3] * (1 - a);
        }
        const float* f = &fill[p * 4];
        for (int i = 0; i < 4; ++i) c[i] = f[i] + c[i] * (1 - f[3]);
        for (int i = 0; i < 4; ++i)
            rgba[p * 4 + i] = static_cast<uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    // With a context the picture goes into the shared atlas; without one, or when it does not fit there,
    // into a texture of its own.
    if (GLContext::isAvailable() && TextureAtlas::getInstance().placeLabel(m_slot, rgba.data(), W, H)) {
        // The atlas holds the picture now, so a texture left from an earlier render is let go.
        if (m_texture) m_texture->release();
        m_texture = nullptr;
        return;
    }
    if (!m_texture) m_texture = new Texture2D();
    m_texture->initWithData(rgba.data(), W, H, true);
}

// Paints first if needed, so the result matches the current settings; null when there is nothing
// to show. In the atlas case this is the whole page, of which the label owns just the part given
// by texCoords().
Texture2D* LabelTTF::getTexture() {
    if (m_dirty) render();
    return m_slot.isPlaced() ? TextureAtlas::getInstance().getPage(m_slot) : m_texture;
}

void LabelTTF::draw() {
    Texture2D* texture = getTexture();
    if (!texture || !texture->getName()) return;
    const AffineTransform& t = getDrawTransform();
    // The picture's size and where it lies in its texture (the whole of its own, or its slot of a page).
    float w = static_cast<float>(texture->getPixelsWide()),
          hgt = static_cast<float>(texture->getPixelsHigh());
    Rect uv(0, 0, 1, 1);
    if (m_slot.isPlaced()) {
        w = static_cast<float>(m_slot.w);
        hgt = static_cast<float>(m_slot.h);
        uv = TextureAtlas::getInstance().texCoords(m_slot);
    }
    float o = getDisplayedOpacity() / 255.0f;
    const Color3B& dc = getDisplayedColor();
    // The picture is premultiplied, so the tint has to be multiplied by the opacity as well;
    // otherwise a fading label would stay too bright.
    Color4B color(static_cast<uint8_t>(dc.r * o), static_cast<uint8_t>(dc.g * o),
                  static_cast<uint8_t>(dc.b * o), getDisplayedOpacity());
    auto corner = [&](float x, float y, float u, float v) {
        Vec2 p = t.apply(Vec2(x, y));
        return V2F_C4B_T2F{p.x, p.y, color, u, v};
    };
    const float u0 = uv.getMinX(), u1 = uv.getMaxX(), v0 = uv.getMinY(), v1 = uv.getMaxY();
    // The picture's top row comes first, while the node's y grows upwards, so the corners at y = 0
    // take the larger v. The order is bottom left, bottom right, top left, top right.
    V2F_C4B_T2F_Quad q{corner(0, 0, u0, v1), corner(w, 0, u1, v1), corner(0, hgt, u0, v0),
                       corner(w, hgt, u1, v0)};
    Renderer::drawQuads(&q, 1, texture, getShaderProgram(), m_blend);
}

}  // namespace engine

/*
 * Holds the text of an input field, edits it as the host feeds in typing, and mirrors it in a
 * label. Incoming text is cut down to valid UTF-8 before it is stored, and deleting and counting
 * by code point rely on that. The single active pointer decides which box accepts typing; opening
 * one box closes the other through endEditing, and the listener and then the delegate hear of each
 * change. Delegate calls may release the box or move the keyboard, so methods hold a reference
 * across them and check the active pointer again afterwards.
 */
#include "engine/widgets/EditBox.h"

#include <algorithm>

#include "engine/render/LabelTTF.h"
#include "engine/scene/Touch.h"

namespace engine {

EditBox* EditBox::s_active = nullptr;

namespace {

// One listener shared by all boxes, built on first use. It is empty until the host sets it, so
// callers test it before calling.
EditBox::KeyboardListener& keyboardListener() {
    static EditBox::KeyboardListener listener;
    return listener;
}

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not a valid one (overlong forms, surrogates
// and values above U+10FFFF included).
size_t sequenceLength(const std::string& s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    size_t n;
    uint32_t cp;
    if (c < 0x80) return 1;
    // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; checking here keeps the loop below
    // from reading past the end.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        unsigned char cc = byte(i + k);
        if ((cc & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits. E2 82 AC starts as 0x2, becomes 0x82 and ends as
        // 0x20AC, the euro sign.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // The smallest value a length may carry rules out overlong forms: E0 80 80 decodes to 0, which
    // is below 0x800.
    if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

size_t EditBox::utf8Length(const std::string& text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        size_t n = sequenceLength(text, i);
        if (n) ++count;
        // An invalid byte is skipped alone, so decoding picks up again at the very next byte. The
        // same step is used in the other loops over text.
        i += n ? n : 1;
    }
    return count;
}

std::string EditBox::utf8Sanitize(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t n = sequenceLength(text, i);
        if (n) out.append(text, i, n);
        i += n ? n : 1;
    }
    return out;
}

// Counts only valid sequences and copies each one whole, so a cut never splits a character. A
// count of 0 gives an empty string.
std::string EditBox::utf8Prefix(const std::string& text, size_t count) {
    std::string out;
    size_t taken = 0;
    for (size_t i = 0; i < text.size() && taken < count;) {
        size_t n = sequenceLength(text, i);
        if (n) {
            out.append(text, i, n);
            ++taken;
        }
        i += n ? n : 1;
    }
    return out;
}

EditBox* EditBox::create(const Size& size, Node* background) {
    auto* box = new EditBox();
    box->initWithSizeAndBackground(size, background);
    box->autorelease();
    return box;
}

bool EditBox::initWithSizeAndBackground(const Size& size, Node* background) {
    if (!Control::init()) return false;
    // Positioned by its anchor, like a sprite.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    if (background) {
        m_background = background;
        background->setAnchorPoint(Vec2());
        background->setPosition(Vec2());
        // Drawn behind the box's other content; the label is added at z order 1.
        addChild(background, -1);
    }
    // Must follow the assignment of m_background, because this call also stretches the background.
    setContentSize(size);
    return true;
}

EditBox::~EditBox() {
    // Gone without a word to the delegate: it may be going away itself.
    if (s_active == this) {
        // Cleared before the listener runs, so that it no longer finds this dying box active.
        s_active = nullptr;
        if (keyboardListener()) keyboardListener()(this, false);
    }
}

void EditBox::setContentSize(const Size& size) {
    Control::setContentSize(size);
    // The parent check leaves a background alone once it has been moved out of this box.
    if (m_background && m_background->getParent() == this) m_background->setContentSize(size);
    refreshLabel();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    m_fontName = fontName;
    m_fontSize = fontSize;
    refreshLabel();
}

void EditBox::setFontColor(const Color3B& color) {
    m_fontColor = color;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    m_placeholderColor = color;
    refreshLabel();
}

void EditBox::onEnter() {
    if (!m_label) {
        m_label = LabelTTF::create();
        m_label->setAnchorPoint(Vec2());
        addChild(m_label, 1);
    }
    refreshLabel();
    Control::onEnter();
}

void EditBox::refreshLabel() {
    // Before the first onEnter there is no label. The setters then just store their values, and
    // onEnter applies them all at once.
    if (!m_label) return;
    const float inset = 4;
    // Without an explicit size the font takes 60% of the height: a box 50 high gets size 30. The
    // floor of 1 covers boxes of no height.
    float size = m_fontSize > 0 ? m_fontSize : std::max(1.0f, m_contentSize.height * 0.6f);
    if (!m_fontName.empty() && m_label->getFontName() != m_fontName) m_label->setFontName(m_fontName);
    m_label->setFontSize(size);
    // The inset is taken off both sides, so a box 200 wide leaves 192 for the text; the width
    // never goes below zero.
    m_label->setDimensions(Size(std::max(0.0f, m_contentSize.width - 2 * inset), m_contentSize.height));
    m_label->setVerticalAlignment(TextVAlignment::CENTER);
    m_label->setPosition(Vec2(inset, 0));
    m_label->setFontFillColor(m_text.empty() ? m_placeholderColor : m_fontColor);
    m_label->setString(getDisplayText());
}

void EditBox::setText(const std::string& text) {
    // Cleaned before it is cut, so the limit counts real characters. The input mode is not applied
    // here: it filters typing only.
    std::string clean = utf8Sanitize(text);
    if (m_maxLength > 0) clean = utf8Prefix(clean, size_t(m_maxLength));
    m_text = std::move(clean);
    refreshLabel();
}

std::string EditBox::getDisplayText() const {
    if (m_text.empty()) return m_placeholder;
    // Counts code points, not bytes, so a two-byte letter shows as one star.
    if (m_inputFlag == kEditBoxInputFlagPassword) return std::string(utf8Length(m_text), '*');
    return m_text;
}

void EditBox::setMaxLength(int length) {
    m_maxLength = length;
    // The sign test comes first because a negative limit cast to size_t would turn into a huge
    // one.
    if (m_maxLength > 0 && utf8Length(m_text) > size_t(m_maxLength))
        m_text = utf8Prefix(m_text, size_t(m_maxLength));
    refreshLabel();
}

void EditBox::setKeyboardListener(KeyboardListener listener) {
    keyboardListener() = std::move(listener);
}

void EditBox::openKeyboard() {
    if (s_active == this) return;
    // Closing the other box calls its delegate, which may release this one.
    RefPtr<EditBox> keep(this);
    if (EditBox* other = s_active) other->closeKeyboard();
    // The other box's delegate may have opened a keyboard of its own.
    if (s_active) return;
    s_active = this;
    if (keyboardListener()) keyboardListener()(this, true);
    if (m_delegate) m_delegate->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() {
    if (s_active != this) return;
    endEditing(false);
}

void EditBox::endEditing(bool returnPressed) {
    RefPtr<EditBox> keep(this);
    if (returnPressed && m_delegate) m_delegate->editBoxReturn(this);
    // The return handler may have closed the keyboard already (or opened another box's).
    if (s_active != this) return;
    // Given up before the callbacks, so a delegate told of the end can open this or another box
    // straight away.
    s_active = nullptr;
    if (keyboardListener()) keyboardListener()(this, false);
    if (m_delegate) m_delegate->editBoxEditingDidEnd(this);
}

// Judges each character by itself, not the text as a whole: "1a.5" becomes "15" in numeric mode
// and "1.5" in decimal mode, while "1-2" passes both.
std::string EditBox::filterForMode(const std::string& text) const {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        size_t n = sequenceLength(text, i);
        if (!n) {
            ++i;
            continue;
        }
        char c = text[i];
        bool keep = true;
        if (n == 1) {
            bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
            switch (m_inputMode) {
                case kEditBoxInputModeAny:
                    // The one mode that takes line breaks and tabs.
                    keep = !control || c == '\n' || c == '\t';
                    break;
                case kEditBoxInputModeNumeric:
                    keep = isAsciiDigit(c) || c == '-' || c == '+';
                    break;
                case kEditBoxInputModeDecimal:
                    keep = isAsciiDigit(c) || c == '-' || c == '+' || c == '.';
                    break;
                case kEditBoxInputModePhoneNumber:
                    keep = isAsciiDigit(c) || c == '+' || c == '*' || c == '#' || c == ' ' || c == '-';
                    break;
                case kEditBoxInputModeEmailAddr:
                case kEditBoxInputModeUrl:
                    keep = !control && c != ' ';
                    break;
                default:
                    keep = !control;
                    break;
            }
        } else {
            // Characters beyond ASCII are refused by the three number modes and kept by the rest,
            // email and URL included.
            keep = m_inputMode != kEditBoxInputModeNumeric && m_inputMode != kEditBoxInputModeDecimal &&
                   m_inputMode != kEditBoxInputModePhoneNumber;
        }
        if (keep) out.append(text, i, n);
        i += n;
    }
    return out;
}

bool EditBox::insertText(const std::string& utf8) {
    if (s_active != this) return false;
    std::string add = filterForMode(utf8);
    if (m_maxLength > 0) {
        size_t have = utf8Length(m_text);
        // With a limit of 10 and 8 characters present, room is 2 and "abc" adds "ab". A full box
        // gets room 0 instead of an unsigned wraparound.
        size_t room = have >= size_t(m_maxLength) ? 0 : size_t(m_maxLength) - have;
        add = utf8Prefix(add, room);
    }
    if (add.empty()) return false;
    m_text += add;
    refreshLabel();
    // The delegate receives a reference to m_text, which must outlive the call even if the box is
    // released in it.
    RefPtr<EditBox> keep(this);
    if (m_delegate) m_delegate->editBoxTextChanged(this, m_text);
    return true;
}

bool EditBox::deleteBackward() {
    if (s_active != this || m_text.empty()) return false;
    // The text is valid UTF-8: drop the continuation bytes and the lead byte of the last character.
    size_t end = m_text.size();
    while (end > 0 && (static_cast<unsigned char>(m_text[end - 1]) & 0xC0) == 0x80) --end;
    // For "a" followed by the three-byte euro sign, end goes from 4 to 2 and the erase starts at
    // 1, leaving "a". One code point goes per call, so a combining accent is deleted before its
    // base letter.
    m_text.erase(end > 0 ? end - 1 : 0);
    refreshLabel();
    RefPtr<EditBox> keep(this);
    if (m_delegate) m_delegate->editBoxTextChanged(this, m_text);
    return true;
}

void EditBox::returnKey() {
    if (s_active != this) return;
    endEditing(true);
}

void EditBox::touchesBegan(TouchSet& touches) {
    if (!isVisible() || !isAllParentsVisible() || !m_enabled) return;
    for (Touch* touch : touches) {
        if (isTouchInside(touch)) {
            m_pressTouch = touch;
            // Taking the touch out claims it for this box. The loop has to stop here, as the set
            // it walks has just changed.
            touches.removeObject(touch);
            return;
        }
    }
}

void EditBox::touchesEnded(TouchSet& touches) {
    if (!m_pressTouch) return;
    for (Touch* touch : touches) {
        if (touch != m_pressTouch) continue;
        // Forgotten before the keyboard opens: the delegate may release the box, so no member is
        // touched after openKeyboard returns.
        m_pressTouch = nullptr;
        if (isTouchInside(touch) && m_enabled && isVisible()) openKeyboard();
        return;
    }
}

void EditBox::touchesCancelled(TouchSet& touches) {
    if (m_pressTouch && touches.contains(m_pressTouch)) m_pressTouch = nullptr;
}

}  // namespace engine

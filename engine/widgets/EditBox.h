#pragma once

#include <functional>
#include <string>

#include "engine/widgets/Control.h"

namespace engine {

class EditBox;
class LabelTTF;

// Told about the edits of a box. Every call may release the box; the box stays valid until the call returns.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box) {}
    virtual void editBoxEditingDidEnd(EditBox* box) {}
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) {}
    virtual void editBoxReturn(EditBox* box) {}
};

enum EditBoxInputMode : int {
    kEditBoxInputModeAny = 0,  // several lines
    kEditBoxInputModeEmailAddr = 1,
    kEditBoxInputModeNumeric = 2,
    kEditBoxInputModePhoneNumber = 3,
    kEditBoxInputModeUrl = 4,
    kEditBoxInputModeDecimal = 5,
    kEditBoxInputModeSingleLine = 6,
};

enum EditBoxInputFlag : int {
    kEditBoxInputFlagPassword = 0,   // shown masked
    kEditBoxInputFlagSensitive = 1,  // no word prediction or learning
    kEditBoxInputFlagInitialCapsWord = 2,
    kEditBoxInputFlagInitialCapsSentence = 3,
    kEditBoxInputFlagInitialCapsAllCharacters = 4,
};

enum EditBoxReturnType : int {
    kEditBoxReturnTypeDefault = 0,
    kEditBoxReturnTypeDone = 1,
    kEditBoxReturnTypeSend = 2,
    kEditBoxReturnTypeSearch = 3,
    kEditBoxReturnTypeGo = 4,
};

// A text field. At most one box has the keyboard at a time (the active box); the host feeds it what the
// player types (insertText, deleteBackward, returnKey) and learns through the keyboard listener when to show
// or hide its text input. A box needs no place in the node tree to take the keyboard.
//
// Delegate order: began when the keyboard opens; text changed after every change by typing; on the return
// key, return and then ended; ended when the keyboard closes otherwise.
class EditBox : public Control {
public:
    // Autoreleased. The background (a nine-slice sprite, or any node; may be null) is stretched to the size.
    static EditBox* create(const Size& size, Node* background);
    virtual bool initWithSizeAndBackground(const Size& size, Node* background);
    ~EditBox() override;

    // The text without masking. A text longer than the maximum length is cut; bytes that are not UTF-8 are
    // dropped. Setting the text does not call the delegate.
    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    // What the box shows: the placeholder when empty, a row of '*' (one per character) for passwords.
    std::string getDisplayText() const;
    void setPlaceHolder(const std::string& text) {
        m_placeholder = text;
        refreshLabel();
    }
    const std::string& getPlaceHolder() const { return m_placeholder; }

    void setInputMode(int mode) { m_inputMode = mode; }
    int getInputMode() const { return m_inputMode; }
    void setInputFlag(int flag) {
        m_inputFlag = flag;
        refreshLabel();
    }
    int getInputFlag() const { return m_inputFlag; }
    void setReturnType(int type) { m_returnType = type; }
    int getReturnType() const { return m_returnType; }
    // In characters (UTF-8 code points); 0 or less: no limit. A shorter limit cuts the current text.
    void setMaxLength(int length);
    int getMaxLength() const { return m_maxLength; }

    void setDelegate(EditBoxDelegate* delegate) { m_delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return m_delegate; }
    Node* getBackground() const { return m_background; }
    void setContentSize(const Size& size) override;
    // The shown text's look; the label is made when the box first goes on screen (most boxes never do).
    void setFont(const std::string& fontName, float fontSize);
    void setFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color3B& color);
    LabelTTF* getLabel() const { return m_label; }
    void onEnter() override;

    // Gives this box the keyboard (closing another box's first); it need not be on screen.
    void openKeyboard();
    void attachWithIME() { openKeyboard(); }
    void closeKeyboard();
    void detachWithIME() { closeKeyboard(); }
    bool hasKeyboard() const { return s_active == this; }
    static EditBox* getActive() { return s_active; }
    // The host shows (open = true) or hides its text input. On closing the box may be on its way out: use it
    // only to compare.
    using KeyboardListener = std::function<void(EditBox* box, bool open)>;
    static void setKeyboardListener(KeyboardListener listener);

    // Typing, for the host; ignored unless this box has the keyboard. Characters the input mode does not take
    // are dropped, and the text is cut at the maximum length. Returns whether the text changed.
    bool insertText(const std::string& utf8);
    bool deleteBackward();
    void returnKey();

    // A tap that starts and ends inside opens the keyboard (when touch is enabled and the box is on screen).
    void touchesBegan(TouchSet& touches) override;
    void touchesEnded(TouchSet& touches) override;
    void touchesCancelled(TouchSet& touches) override;

    // UTF-8 helpers: the code points in a text (invalid bytes not counted), a text without invalid bytes, and
    // the first `count` code points of a text.
    static size_t utf8Length(const std::string& text);
    static std::string utf8Sanitize(const std::string& text);
    static std::string utf8Prefix(const std::string& text, size_t count);

protected:
    EditBox() = default;
    std::string filterForMode(const std::string& text) const;
    void endEditing(bool returnPressed);
    void refreshLabel();

    std::string m_text;
    std::string m_placeholder;
    int m_inputMode = kEditBoxInputModeAny;
    int m_inputFlag = kEditBoxInputFlagInitialCapsSentence;
    int m_returnType = kEditBoxReturnTypeDefault;
    int m_maxLength = 0;
    EditBoxDelegate* m_delegate = nullptr;
    Node* m_background = nullptr;   // a child
    Touch* m_pressTouch = nullptr;  // not retained; compared only
    LabelTTF* m_label = nullptr;    // a child, once made
    std::string m_fontName;
    float m_fontSize = 0;  // 0: from the box's height
    Color3B m_fontColor = Color3B::WHITE();
    Color3B m_placeholderColor{160, 160, 160};

    static EditBox* s_active;  // not retained: a box that goes away gives the keyboard up
};

}  // namespace engine

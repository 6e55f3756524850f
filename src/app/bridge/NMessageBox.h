#pragma once

#include "foundation/NSingleton.h"

// Every native message box of the game; the type decides what its buttons do.
enum eMESSAGEBOX_TYPE {
    eMESSAGEBOX_TYPE_DUPLICATE_LOGIN = 1,
    eMESSAGEBOX_TYPE_PATCH_FAIL = 2,
    eMESSAGEBOX_TYPE_CDN_FAIL = 3,
    eMESSAGEBOX_TYPE_CDN_NOTICE = 4,
    eMESSAGEBOX_TYPE_GAME_UPDATE = 5,
    eMESSAGEBOX_TYPE_RESOURCE_UPDATE = 6,
    eMESSAGEBOX_TYPE_TABLE_ERROR = 7,
    eMESSAGEBOX_TYPE_EXIT_GAME = 8,
    eMESSAGEBOX_TYPE_NO_RESPONSE = 9,
    eMESSAGEBOX_TYPE_MOBILE_DATA = 10,
};

// ONE shows only the first label, TWO both; buttons come back as 0 (first) and 1 (second).
enum eMESSAGEBOX_BTN_FLAG {
    eMESSAGEBOX_BTN_FLAG_ONE = 0,
    eMESSAGEBOX_BTN_FLAG_TWO = 1,
};

class NMsgBoxBase {
public:
    virtual ~NMsgBoxBase() = default;
    // The pressed button of a box; a type or button that no box has is ignored.
    void NMessageBoxEventCallback(int type, int button);
};

class NMsgBox : public NMsgBoxBase {};

extern NMsgBox* g_pNMsgBox;

// Asks the host for a native box and returns at once; the button comes back through the callback.
void NMessageBox(eMESSAGEBOX_TYPE type, eMESSAGEBOX_BTN_FLAG flag, const char* title, const char* text,
                 const char* label1, const char* label2);
void NMessageBoxD(eMESSAGEBOX_TYPE type, eMESSAGEBOX_BTN_FLAG flag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

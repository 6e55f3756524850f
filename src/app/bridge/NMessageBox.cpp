/*
 * Sends message boxes to the host and acts on the button that comes back. NMessageBox does not
 * wait for an answer; the host later reports type and button, and NMessageBoxEventCallback picks
 * the action from these two alone, so nothing about an open box is stored here. A new box type
 * therefore needs its own case in that switch, or its buttons do nothing.
 */
#include "app/bridge/NMessageBox.h"

#include <cstdarg>
#include <cstdio>

#include "app/bridge/NNative.h"
#include "app/bridge/NWebView.h"
#include "app/shell/NTitleScene.h"
#include "app/startup/NPatch.h"
#include "battle/NStage.h"
#include "net/NHttpConnector.h"

NMsgBox* g_pNMsgBox = NSingleton<NMsgBox>::GetInstance();

void NMessageBox(eMESSAGEBOX_TYPE type, eMESSAGEBOX_BTN_FLAG flag, const char* title, const char* text,
                 const char* label1, const char* label2) {
    // Null texts become empty strings, so the host gets four valid pointers.
    NNative::CreateMessageBox(type, flag, title ? title : "", text ? text : "", label1 ? label1 : "",
                              label2 ? label2 : "");
}

void NMessageBoxD(eMESSAGEBOX_TYPE type, eMESSAGEBOX_BTN_FLAG flag, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    // Text beyond 255 bytes is cut; the last byte of the buffer is for the terminator.
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    NMessageBox(type, flag, "NMessageBoxD", text, "확인", "취소");
}

void NMsgBoxBase::NMessageBoxEventCallback(int type, int button) {
    if (button != 0 && button != 1) return;
    const bool first = button == 0;
    switch (type) {
        case eMESSAGEBOX_TYPE_DUPLICATE_LOGIN:
        case eMESSAGEBOX_TYPE_EXIT_GAME:
            // The second button of these two types has no effect.
            if (first) g_pNStage->OnGameExit();
            break;
        case eMESSAGEBOX_TYPE_PATCH_FAIL:
            if (first)
                g_pNPatch->OnRetry();
            else
                g_pNStage->OnGameExit();
            break;
        case eMESSAGEBOX_TYPE_CDN_FAIL:
            if (first) {
                // Through state 0 so that the information-file step runs again even when it is current.
                if (NTitleScene* title = NTitleScene::GetRunningTitle()) {
                    title->SetTitleState(NTitleScene::eTITLE_STATE_NONE);
                    title->SetTitleState(NTitleScene::eTITLE_STATE_CDN_START);
                }
            } else {
                g_pNStage->OnGameExit();
            }
            break;
        case eMESSAGEBOX_TYPE_CDN_NOTICE:
        // The button is not looked at for these two types: either one leaves the game.
        case eMESSAGEBOX_TYPE_TABLE_ERROR:
            g_pNStage->OnGameExit();
            break;
        case eMESSAGEBOX_TYPE_GAME_UPDATE:
            if (first)
                g_pNWebView->OpenURL(g_Http->m_UpdatePage.c_str());
            else
                g_pNStage->OnGameExit();
            break;
        case eMESSAGEBOX_TYPE_RESOURCE_UPDATE:
            g_pNStage->GoTitleScene();
            break;
        case eMESSAGEBOX_TYPE_NO_RESPONSE:
            if (first) g_Http->SendAgain();
            break;
        case eMESSAGEBOX_TYPE_MOBILE_DATA:
            // The title may be gone by the time the answer arrives, so the download starts only
            // while it is in the running scene.
            if (first && NTitleScene::GetRunningTitle()) g_pNPatch->StartDownListFile();
            break;
        default:
            break;
    }
}

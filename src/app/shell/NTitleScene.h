#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Node;
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace engine
class NKoAniAction;
class NUiGameLang;
class NUiGameLogin;
class NUiGamePatch;
class NUiGameTerm;

// What the download server's information file asks for.
struct stCdnInfo {
    enum eResult { eOK, eNOTICE, eMALFORMED };
    std::string host;  // empty: the built-in game-server host stays
    std::string page;  // empty: the update page stays
    std::string notice;
};

// The title layer (tag -9001 in its scene): the start-up state machine from the opening animation to the
// user-information request, whose answers lead on to the lobby.
class NTitleScene : public engine::LayerColor {
public:
    enum eTitle_State {
        eTITLE_STATE_NONE = 0,
        eTITLE_STATE_LOGO = 1,
        eTITLE_STATE_CDN_START = 2,
        eTITLE_STATE_PATCH = 3,
        eTITLE_STATE_LOAD = 4,
        eTITLE_STATE_LOGIN_READY = 5,
        eTITLE_STATE_LOGIN_START = 6,
        eTITLE_STATE_LOGIN_SELECT = 7,
        eTITLE_STATE_USER_INFO = 8,
    };
    static constexpr int kTag = -9001;
    static constexpr size_t kMaxInfoFile = 65535;

    static NTitleScene* create();  // autoreleased
    // A new scene holding a new title layer.
    static engine::Scene* scene();
    // The title layer of the running scene, or null.
    static NTitleScene* GetRunningTitle();

    NTitleScene() = default;
    ~NTitleScene() override;
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void keyBackClicked() override;

    // A state equal to the current one is ignored; every other one is stored and entered.
    virtual void SetTitleState(eTitle_State state);
    eTitle_State GetTitleState() const { return m_State; }

    void RecvFile(engine::HttpClient* client, engine::HttpResponse* response);
    void ShowCdnErrorBox();
    bool LoadTableData();
    void SetClearDataByTitle();
    void CheckAccountProc();
    virtual void CreateUI();
    virtual void CreatePatchUI();
    void OnMainAniTrigger(engine::Node* node, void* data);
    void OnMainAniEnd(engine::Node* node, void* data);
    void OnLogoEndAction();
    void PreloadSound();
    void Update(float dt);

    // Reads the information file's text. The file is not signed: a host must be a bare host name (with an
    // optional port) and a page an http(s) address, else the file counts as malformed.
    static stCdnInfo::eResult ParseCdnInfo(const std::string& text, stCdnInfo& out);
    static bool IsHostName(const std::string& text);
    static bool IsWebPage(const std::string& text);

    NUiGameLang* getUiGameLang() const { return m_UiGameLang; }
    void setUiGameLang(NUiGameLang* v);
    NUiGameLogin* getUiGameLogin() const { return m_UiGameLogin; }
    void setUiGameLogin(NUiGameLogin* v);
    NUiGamePatch* getUiGamePatch() const { return m_UiGamePatch; }
    void setUiGamePatch(NUiGamePatch* v);
    NUiGameTerm* getUiGameTerm() const { return m_UiGameTerm; }
    void setUiGameTerm(NUiGameTerm* v);
    engine::Node* getNodeMain() const { return m_NodeMain; }
    void setNodeMain(engine::Node* v);
    NKoAniAction* getAniMain() const { return m_AniMain; }
    void setAniMain(NKoAniAction* v);
    engine::Sprite* getSprLogo() const { return m_SprLogo; }
    void setSprLogo(engine::Sprite* v);
    engine::ParticleSystem* getMainPar() const { return m_MainPar; }
    void setMainPar(engine::ParticleSystem* v);
    engine::Sprite* getSprLetterBox() const { return m_SprLetterBox; }
    void setSprLetterBox(engine::Sprite* v);

protected:
    // The entry action of a state just stored.
    virtual void EnterState(eTitle_State state);

private:
    void StartCdnRequest();
    void OnLogoTrigger(int trigger);

    eTitle_State m_State = eTITLE_STATE_NONE;
    NUiGameLang* m_UiGameLang = nullptr;
    NUiGameLogin* m_UiGameLogin = nullptr;
    NUiGamePatch* m_UiGamePatch = nullptr;
    NUiGameTerm* m_UiGameTerm = nullptr;
    engine::Node* m_NodeMain = nullptr;
    NKoAniAction* m_AniMain = nullptr;
    engine::Sprite* m_SprLogo = nullptr;
    engine::ParticleSystem* m_MainPar = nullptr;
    engine::Sprite* m_SprLetterBox = nullptr;
};

#include "app/shell/NTitleScene.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "anim/NKoAniAction.h"
#include "app/bridge/NIndicator.h"
#include "app/bridge/NMessageBox.h"
#include "app/bridge/NSocialBase.h"
#include "app/bridge/NWebView.h"
#include "app/shell/NUiGameLang.h"
#include "app/shell/NUiGameLogin.h"
#include "app/shell/NUiGamePatch.h"
#include "app/shell/NUiGameTerm.h"
#include "app/startup/NPatch.h"
#include "app/startup/NSettings.h"
#include "battle/NParticleMgr.h"
#include "battle/NStage.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ParticleSystem.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "model/NGameConfig.h"
#include "model/NMyInfo.h"
#include "net/CMyTCP.h"
#include "net/NHttpConnector.h"
#include "net/NHttpTransport.h"
#include "popup/NUiGamePopUpMgr.h"

namespace {

const char kExitText[] = "Do you want to exit the game?";

// The letterbox picture covers the whole visible area, centred.
void CoverVisibleArea(engine::Sprite* sprite) {
    engine::Director* d = engine::Director::getInstance();
    const engine::Size visible = d->getVisibleSize();
    const engine::Vec2 origin = d->getVisibleOrigin();
    const engine::Size size = sprite->getContentSize();
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sprite->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    if (size.width > 0 && size.height > 0)
        sprite->setScale(std::max(visible.width / size.width, visible.height / size.height));
}

}  // namespace

namespace {

// Retains the new object and releases the old one.
template <typename T>
void Assign(T*& member, T* value) {
    if (member == value) return;
    if (value) value->retain();
    if (member) member->release();
    member = value;
}

}  // namespace

void NTitleScene::setUiGameLang(NUiGameLang* v) {
    Assign(m_UiGameLang, v);
}
void NTitleScene::setUiGameLogin(NUiGameLogin* v) {
    Assign(m_UiGameLogin, v);
}
void NTitleScene::setUiGamePatch(NUiGamePatch* v) {
    Assign(m_UiGamePatch, v);
}
void NTitleScene::setUiGameTerm(NUiGameTerm* v) {
    Assign(m_UiGameTerm, v);
}
void NTitleScene::setNodeMain(engine::Node* v) {
    Assign(m_NodeMain, v);
}
void NTitleScene::setAniMain(NKoAniAction* v) {
    Assign(m_AniMain, v);
}
void NTitleScene::setSprLogo(engine::Sprite* v) {
    Assign(m_SprLogo, v);
}
void NTitleScene::setMainPar(engine::ParticleSystem* v) {
    Assign(m_MainPar, v);
}
void NTitleScene::setSprLetterBox(engine::Sprite* v) {
    Assign(m_SprLetterBox, v);
}

NTitleScene* NTitleScene::create() {
    auto* layer = new NTitleScene();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

engine::Scene* NTitleScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (NTitleScene* layer = create()) scene->addChild(layer, 0, kTag);
    return scene;
}

NTitleScene* NTitleScene::GetRunningTitle() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    return dynamic_cast<NTitleScene*>(scene->getChildByTag(kTag));
}

NTitleScene::~NTitleScene() {
    if (m_AniMain) {
        m_AniMain->AddCallbackTrigger(nullptr, nullptr);
        m_AniMain->AddCallbackAniEnd(nullptr, nullptr);
    }
    setUiGameLang(nullptr);
    setUiGameLogin(nullptr);
    setUiGamePatch(nullptr);
    setUiGameTerm(nullptr);
    setNodeMain(nullptr);
    setAniMain(nullptr);
    setSprLogo(nullptr);
    setMainPar(nullptr);
    setSprLetterBox(nullptr);
}

bool NTitleScene::init() {
    engine::Director* d = engine::Director::getInstance();
    const engine::Size visible = d->getVisibleSize();
    if (!initWithColor(engine::Color4B(255, 255, 255, 255), visible.width, visible.height)) return false;
    g_pNIndicator->StartIndicator(true);
    g_pNStage->SetSceneType(eSCENE_TYPE_TITLE);
    SetClearDataByTitle();

    if (engine::Sprite* box = engine::Sprite::create("letterbox.png")) {
        CoverVisibleArea(box);
        box->setVisible(false);
        addChild(box);
        setSprLetterBox(box);
    }
    engine::Node* main = engine::Node::create();
    main->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(main);
    setNodeMain(main);
    // A missing opening animation is handled when the logo state starts: the title goes on without it.
    if (NKoAniAction* ani = NKoAniAction::createForUi("UI_main.nani", main)) {
        ani->AddCallbackTrigger(this, kocallfunc_selector(NTitleScene::OnMainAniTrigger));
        ani->AddCallbackAniEnd(this, kocallfunc_selector(NTitleScene::OnMainAniEnd));
        setAniMain(ani);
    }
    // Shown by the opening animation's first trigger; a missing file leaves the title without it.
    engine::Vec2 output;
    if (engine::ParticleSystem* par = g_pNStage->GetParticleMgr()->LoadParticle("PA_main01.spar", &output)) {
        par->setVisible(false);
        par->setPosition(visible.width / 2, 0);
        addChild(par);
        setMainPar(par);
    }
    NHelper::SetNodePosByResloution(main);
    main->setPosition(visible.width / 2, main->getPosition().y + visible.height / 2);
    return true;
}

void NTitleScene::onEnter() {
    engine::LayerColor::onEnter();
    PreloadSound();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    schedule([this](float dt) { Update(dt); }, "NTitleScene::Update");
    // The popups sit above the scene's own layers; the manager moves here from the scene it was in.
    if (g_pNPopUpMgr->getParent()) g_pNPopUpMgr->removeFromParentAndCleanup(true);
    NHelper::SetNodePosByResloution(g_pNPopUpMgr);
    addChild(g_pNPopUpMgr, 2);
    g_pNPopUpMgr->Init();
}

void NTitleScene::onEnterTransitionDidFinish() {
    engine::LayerColor::onEnterTransitionDidFinish();
    g_pNIndicator->StopIndicator();
    SetTitleState(eTITLE_STATE_LOGO);
}

void NTitleScene::onExitTransitionDidStart() {
    engine::LayerColor::onExitTransitionDidStart();
    engine::AudioEngine::getInstance()->end();
    setTouchEnabled(false);
    setKeypadEnabled(false);
    // The next scene may have taken the manager already.
    if (g_pNPopUpMgr->getParent() == this) {
        g_pNPopUpMgr->Clear();
        g_pNPopUpMgr->removeFromParentAndCleanup(true);
    }
}

void NTitleScene::onExit() {
    engine::LayerColor::onExit();
    g_pNStage->ClearBackSpriteList();
}

void NTitleScene::Update(float dt) {
    g_Tcp->Update(dt);
    g_Http->Update(dt);
    g_pNWebView->Update();
    g_pNFacebook->Update(dt);
    g_pNGooglePlus->Update(dt);
    g_pNMyInfo->Update(dt);
}

void NTitleScene::PreloadSound() {
    g_pNStage->PreLoadEffectSound("FX_Button_01");
    g_pNStage->PreLoadBackGroundMusic("BGM_01.mp3");
}

void NTitleScene::keyBackClicked() {
    if (g_pNWebView->RemoveWebView()) return;
    if (g_pNPopUpMgr->CloseFrontPopUp()) return;
    if (m_State < eTITLE_STATE_LOAD) {
        NMessageBox(eMESSAGEBOX_TYPE_EXIT_GAME, eMESSAGEBOX_BTN_FLAG_TWO, "Exit Game", kExitText, "End",
                    "Cancel");
        return;
    }
    g_pNPopUpMgr->AddPopUp(eUI_POPUP_TYPE(2), nullptr, kExitText);
}

void NTitleScene::SetTitleState(eTitle_State state) {
    if (state == m_State) return;
    m_State = state;
    EnterState(state);
}

void NTitleScene::EnterState(eTitle_State state) {
    switch (state) {
        case eTITLE_STATE_LOGO:
            if (m_SprLetterBox) m_SprLetterBox->setVisible(true);
            if (m_AniMain && m_AniMain->GetMotionCount() > 0) {
                m_AniMain->PlayMotion(0, m_NodeMain);
            } else {
                // Nothing would ever send the triggers: deliver them now.
                OnLogoTrigger(1);
                OnLogoTrigger(2);
            }
            break;
        case eTITLE_STATE_CDN_START:
            StartCdnRequest();
            break;
        case eTITLE_STATE_PATCH:
            CreatePatchUI();
            NMessageBox(eMESSAGEBOX_TYPE_MOBILE_DATA, eMESSAGEBOX_BTN_FLAG_ONE, "Warning",
                        "Mobile data charges may apply while using 3G/4G\n We recommend connecting to Wi-Fi.",
                        "Confirm", "Cancel");
            break;
        case eTITLE_STATE_LOAD:
            if (m_UiGamePatch) m_UiGamePatch->SetUiVisible(false);
            if (LoadTableData()) {
                CreateUI();
                SetTitleState(eTITLE_STATE_LOGIN_READY);
            } else {
                NMessageBox(eMESSAGEBOX_TYPE_TABLE_ERROR, eMESSAGEBOX_BTN_FLAG_ONE, "ERROR",
                            "Table Load Error", "확인", "취소");
            }
            break;
        case eTITLE_STATE_LOGIN_READY:
            // The first-run flag stays until a language is confirmed, so leaving now asks again next time.
            if (g_pNGameConfig->GetFirst() && m_UiGameLang)
                m_UiGameLang->SetUiVisible(true);
            else
                SetTitleState(eTITLE_STATE_LOGIN_START);
            break;
        case eTITLE_STATE_LOGIN_START:
            CheckAccountProc();
            break;
        case eTITLE_STATE_LOGIN_SELECT: {
            const bool korean = g_pNGameConfig->GetLanguage() == eLANGUAGE_TYPE_KR;
            if (m_UiGameLogin) m_UiGameLogin->SetUiVisible(!korean);
            if (m_UiGameTerm) m_UiGameTerm->SetUiVisible(korean);
            break;
        }
        case eTITLE_STATE_USER_INFO:
            if (m_UiGameLogin) m_UiGameLogin->SetUiVisible(false);
            g_Http->SendGetUserInfoReq();
            break;
        default:
            break;
    }
}

void NTitleScene::OnMainAniTrigger(engine::Node*, void* data) {
    if (data) OnLogoTrigger(*static_cast<int*>(data));
}

// An opening animation that ends without its last trigger still lets the title go on.
void NTitleScene::OnMainAniEnd(engine::Node*, void*) {
    OnLogoTrigger(1);
    OnLogoTrigger(2);
}

void NTitleScene::OnLogoTrigger(int trigger) {
    if (m_State != eTITLE_STATE_LOGO) return;
    if (trigger == 1) {
        if (g_pNStage->GetBackGroundMusicName() != std::string("BGM_01.mp3"))
            g_pNStage->PlayBackGroundMusic("BGM_01.mp3", true);
        if (m_MainPar) m_MainPar->setVisible(true);
    } else if (trigger == 2) {
        SetTitleState(eTITLE_STATE_CDN_START);
    }
}

void NTitleScene::OnLogoEndAction() {
    if (m_SprLetterBox) m_SprLetterBox->setVisible(true);
    if (m_AniMain) m_AniMain->PlayMotion(0, m_NodeMain);
}

void NTitleScene::StartCdnRequest() {
    auto* request = new engine::HttpRequest();
    request->setUrl(std::string(GetCDNUrl()) + "/cdn_test_and.txt");
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setResponseCallback(this, httpresponse_selector(NTitleScene::RecvFile));
    request->setTag("cdn");
    // The information file is read up to kMaxInfoFile bytes; a longer one is cut there as it arrives.
    request->setMaxResponseSize(kMaxInfoFile);
    request->setCutAtMaxResponseSize(true);
    NHttpTransportSend(request);
    request->release();
}

void NTitleScene::RecvFile(engine::HttpClient*, engine::HttpResponse* response) {
    // Only the engine's success counts: a 226 after a cut transfer is not a whole file.
    if (!response || !response->isSucceed() || response->getResponseBody().empty()) {
        ShowCdnErrorBox();
        return;
    }
    const std::vector<char>& body = response->getResponseBody();
    std::string text(body.data(), std::min(body.size(), kMaxInfoFile));
    stCdnInfo info;
    switch (ParseCdnInfo(text, info)) {
        case stCdnInfo::eMALFORMED:
            ShowCdnErrorBox();
            return;
        case stCdnInfo::eNOTICE:
            NMessageBox(eMESSAGEBOX_TYPE_CDN_NOTICE, eMESSAGEBOX_BTN_FLAG_ONE, "", info.notice.c_str(), "End",
                        "취소");
            return;
        case stCdnInfo::eOK:
            break;
    }
    g_Http->SetWebInfo(info.host.c_str());
    if (!info.page.empty()) g_Http->m_UpdatePage = info.page;
    g_Http->SendVerReq();
}

void NTitleScene::ShowCdnErrorBox() {
    NMessageBox(eMESSAGEBOX_TYPE_CDN_FAIL, eMESSAGEBOX_BTN_FLAG_TWO, "Failed to download",
                "Network is unstable.\n Try again?", "Retry", "End");
}

bool NTitleScene::IsHostName(const std::string& text) {
    if (text.empty() || text.size() > 253) return false;
    size_t colon = text.find(':');
    std::string host = text.substr(0, colon);
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    if (colon == std::string::npos) return true;
    std::string port = text.substr(colon + 1);
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    const long n = std::strtol(port.c_str(), nullptr, 10);
    return n > 0 && n <= 65535;
}

bool NTitleScene::IsWebPage(const std::string& text) {
    size_t rest;
    if (text.rfind("https://", 0) == 0)
        rest = 8;
    else if (text.rfind("http://", 0) == 0)
        rest = 7;
    else
        return false;
    if (text.size() <= rest || text.size() > 1023) return false;
    for (char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f || c == '"' || c == '<' || c == '>' ||
            c == '\\')
            return false;
    return true;
}

stCdnInfo::eResult NTitleScene::ParseCdnInfo(const std::string& text, stCdnInfo& out) {
    out = stCdnInfo();
    // Only a field with a ";" behind it counts; the label before the first one is not read.
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t end; (end = text.find(';', start)) != std::string::npos; start = end + 1)
        fields.push_back(text.substr(start, end - start));
    if (fields.size() >= 5) {
        out.notice = fields[4];
        return stCdnInfo::eNOTICE;
    }
    if (fields.size() >= 2) out.host = fields[1];
    if (fields.size() >= 4) out.page = fields[3];
    if (!out.host.empty() && !IsHostName(out.host)) return stCdnInfo::eMALFORMED;
    if (!out.page.empty() && !IsWebPage(out.page)) return stCdnInfo::eMALFORMED;
    return stCdnInfo::eOK;
}

bool NTitleScene::LoadTableData() {
    for (const NTblFile& file : g_NTblFiles)
        if (!file.load(file.name)) return false;
    return true;
}

void NTitleScene::SetClearDataByTitle() {
    g_pNMyInfo->Clear();
    NTblClearAll();
    g_Tcp->ClearServerInfo();
    g_Tcp->DisConnect();
}

void NTitleScene::CheckAccountProc() {
    if (g_pNFacebook->GetHasToken()) {
        g_pNIndicator->StartIndicator(true);
        g_pNFacebook->SetUserInfoCallType(1);
        g_pNFacebook->GetUserInfo();
        return;
    }
    if (g_pNGameConfig->GetGameAccount()[0] != '\0') {
        g_Http->SendLoginGameAccountReq();
        return;
    }
    if (g_pNGooglePlus->GetHasToken()) {
        g_pNIndicator->StartIndicator(true);
        g_pNGooglePlus->SetUserInfoCallType(1);
        g_pNGooglePlus->GetUserInfo();
        return;
    }
    SetTitleState(eTITLE_STATE_LOGIN_SELECT);
}

void NTitleScene::CreateUI() {
    NUiGameLang* lang = NUiGameLang::create();
    NUiGameLogin* login = NUiGameLogin::create();
    NUiGameTerm* term = NUiGameTerm::create();
    for (engine::Node* window : {static_cast<engine::Node*>(lang), static_cast<engine::Node*>(login),
                                 static_cast<engine::Node*>(term)}) {
        NHelper::SetNodePosByResloution(window);
        addChild(window);
    }
    setUiGameLang(lang);
    setUiGameLogin(login);
    setUiGameTerm(term);
}

void NTitleScene::CreatePatchUI() {
    NUiGamePatch* patch = NUiGamePatch::create();
    NHelper::SetNodePosByResloution(patch);
    addChild(patch);
    setUiGamePatch(patch);
}

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "anim/NSpriteTexture.h"
#include "app/bridge/NInApp.h"
#include "app/bridge/NPhotoMgr.h"
#include "app/bridge/NSocialBase.h"
#include "app/bridge/NUnityAds.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scheduler.h"
#include "foundation/NHelper.h"
#include "foundation/NTbl.h"
#include "model/NGameConfig.h"
#include "model/NMyInfo.h"
#include "net/NJsonText.h"
#include "net/NPacketCodec.h"
#include "support/ModelFixtures.h"
#include "support/NetTestFixture.h"
#include "support/TestDirs.h"
#include "tools/lib/AnswerWriter.h"
#include "tools/lib/NsprWriter.h"
#include "ui/NUiPane.h"

namespace {

class PlatformServices : public testsupport::NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        testsupport::ResetModelState();
        NGameConfig::ResetInstance();
        NSingleton<NFacebook>::ResetInstance();
        NSingleton<NGooglePlus>::ResetInstance();
        NSingleton<NPhotoMgr>::ResetInstance();
        engine::TextureCache::getInstance().resetForTests();
    }
    void TearDown() override {
        g_pNInApp->Finish();
        NSingleton<NPhotoMgr>::ResetInstance();
        engine::TextureCache::getInstance().resetForTests();
        NetTestFixture::TearDown();
    }
    // The protocol numbers of the requests sent so far, with the member asked for.
    std::vector<std::string> Sent(const char* member = nullptr) {
        std::vector<std::string> out;
        for (auto& r : sent) {
            const std::vector<char>& data = r->getRequestData();
            std::string text;
            NPacketCodec::DecodeRequestBody(std::string(data.begin(), data.end()), GetPacketKey(), text);
            NJson::Value v;
            NJsonParse(text, v);
            out.push_back(v["protocol"].asString() + (member ? " " + v[member].asString() : ""));
        }
        return out;
    }
    std::vector<int> PopUpTexts() {
        std::vector<int> out;
        for (const auto& a : popups.asked) out.push_back(a.contentsId);
        return out;
    }
};

// Both social objects follow one event protocol; they differ in host calls, texts and requests.
struct Service {
    const char* name;
    NSocialBase* (*object)();
    const char* prefix;  // of the host calls
    int loginFailText, userInfoFailText;
    const char *loginRequest, *linkRequest, *accountMember;
};
const Service kServices[] = {
    {"facebook", [] { return static_cast<NSocialBase*>(g_pNFacebook); }, "FB_", 1280, 1283, "113", "117",
     "FAccount"},
    {"games service", [] { return static_cast<NSocialBase*>(g_pNGooglePlus); }, "GP_", 1281, 1282, "111",
     "115", "GAccount"},
};

TEST_F(PlatformServices, SocialLogInSucceedsThroughTheHost) {
    for (const Service& s : kServices) {
        SCOPED_TRACE(s.name);
        NSocialBase* social = s.object();
        host.Clear();
        sent.clear();
        g_pNIndicator->Init();
        // Log-in route: log-in succeeded, then the user information arrives.
        social->SetUserInfoCallType(eUSERINFO_CALL_LOGIN);
        social->Login();
        social->nativeEventCallback(eSOCIAL_EVENT_LOGIN_OK, 0, "");
        social->Update(0);
        int busy = g_pNIndicator->GetCount();
        social->nativeEventCallback(eSOCIAL_EVENT_USER_INFO, 0, "acc-1");
        EXPECT_STREQ(social->GetAccount(), "acc-1");  // stored at once
        social->Update(0);
        social->Update(0);  // the event is taken once
        // The log-in's indicator is stopped; the request holds its own.
        EXPECT_EQ(g_pNIndicator->GetCount(), busy);
        // Link route.
        social->SetUserInfoCallType(eUSERINFO_CALL_LINK);
        social->nativeEventCallback(eSOCIAL_EVENT_USER_INFO, 0, "acc-2");
        social->Update(0);
        ASSERT_GE(host.calls.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(host.calls.begin(), host.calls.begin() + 3),
                  (std::vector<std::string>{std::string(s.prefix) + "Login", "StartIndicator",
                                            std::string(s.prefix) + "GetUserInfo"}));
        EXPECT_EQ(Sent(s.accountMember), (std::vector<std::string>{std::string(s.loginRequest) + " acc-1",
                                                                   std::string(s.linkRequest) + " acc-2"}));
    }
    EXPECT_TRUE(g_pNGameConfig->GetNewFacebook());
}

TEST_F(PlatformServices, SocialFailuresShowTheirTextsAndUnregister) {
    for (const Service& s : kServices) {
        SCOPED_TRACE(s.name);
        NSocialBase* social = s.object();
        host.Clear();
        popups.asked.clear();
        social->nativeEventCallback(eSOCIAL_EVENT_LOGIN_FAIL, 0, "");
        social->Update(0);
        social->SetUserInfoCallType(eUSERINFO_CALL_LINK);
        social->nativeEventCallback(eSOCIAL_EVENT_USER_INFO_FAIL, 0, "");
        social->Update(0);
        social->SetUserInfoCallType(eUSERINFO_CALL_CHECK);
        social->nativeEventCallback(eSOCIAL_EVENT_USER_INFO_FAIL, 0, "");
        social->Update(0);
        EXPECT_EQ(PopUpTexts(), (std::vector<int>{s.loginFailText, s.userInfoFailText}));
        EXPECT_EQ(host.Count(std::string(s.prefix) + "Unregister"), 2);
        EXPECT_TRUE(sent.empty());
    }
    // The games service reporting an empty account is a failed user-information request.
    g_pNGooglePlus->SetUserInfoCallType(eUSERINFO_CALL_LOGIN);
    g_pNGooglePlus->nativeEventCallback(eSOCIAL_EVENT_USER_INFO, 0, "");
    EXPECT_EQ(g_pNGooglePlus->m_Event, eSOCIAL_EVENT_USER_INFO_FAIL);
}

TEST_F(PlatformServices, LinkedAccountCheck) {
    host.hasToken = true;
    // Another account signed in on the device is dropped; the linked one stays.
    g_pNFacebook->SetAccount("mine");
    g_pNFacebook->CheckLinkAccount("mine");
    EXPECT_EQ(host.Count("FB_Unregister"), 0);
    g_pNFacebook->CheckLinkAccount("other");
    EXPECT_EQ(host.Count("FB_Unregister"), 1);
    // Cleared while holding a token: the account is asked for, and the answer does not match "".
    host.Clear();
    g_pNFacebook->nativeEventCallback(eSOCIAL_EVENT_CLEARED, 0, "");
    EXPECT_EQ(g_pNFacebook->m_CallType, eUSERINFO_CALL_CHECK);
    EXPECT_EQ(host.Count("FB_GetUserInfo"), 1);
    g_pNFacebook->nativeEventCallback(eSOCIAL_EVENT_USER_INFO, 0, "device-account");
    g_pNFacebook->Update(0);
    EXPECT_EQ(host.Count("FB_Unregister"), 1);
    // Without a token nothing is asked.
    host.hasToken = false;
    host.Clear();
    g_pNGooglePlus->CheckLinkAccount("x");
    EXPECT_EQ(host.Count("GP_GetUserInfo") + host.Count("GP_Unregister"), 0);
}

class StorePurchase : public PlatformServices {
protected:
    void SetUp() override {
        PlatformServices::SetUp();
        auto row = std::make_unique<TblShop>();
        row->nID = 2;
        row->eType = 10;
        g_pNTblShop->AddTable(std::move(row));
        g_pNTblShop->SetLoadComplete(true);
        g_pNIndicator->Init();
    }
    static void Frame() { engine::Director::getInstance()->getScheduler()->update(1.0f / 60); }
};

TEST_F(StorePurchase, SucceedsOnceAfterAPendingResult) {
    ASSERT_TRUE(g_pNInApp->RequestPurchase(2, "gems_100"));
    EXPECT_FALSE(g_pNInApp->RequestPurchase(2, "gems_100"));  // one purchase at a time
    EXPECT_EQ(host.calls, (std::vector<std::string>{"StartIndicator", "InAppPurchase(gems_100)"}));
    Frame();
    g_pNInApp->nativeInAppCallback(3, "ignored");
    Frame();
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(InputOn());
    g_pNInApp->nativeInAppCallback(2, "receipt-data");
    Frame();
    Frame();
    EXPECT_EQ(Sent("data").size(), 1u);
    EXPECT_EQ(g_pNInApp->m_ShopID, -1);
    EXPECT_EQ(g_pNIndicator->GetCount(), 1);  // the credit request's own busy start
}

TEST_F(StorePurchase, AFailedResultEndsWithoutARequest) {
    ASSERT_TRUE(g_pNInApp->RequestPurchase(2, "gems_100"));
    g_pNInApp->nativeInAppCallback(0, "");
    Frame();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(host.Count("StopIndicator"), 1);
    EXPECT_FALSE(g_pNInApp->IsPurchasing());
    g_pNInApp->Init();
    EXPECT_EQ(host.calls.back(), "InitInApp()");
}

// A store that keeps a payment pending, or says nothing, gets the input back after the timeout; the
// purchase is not given up, and the store's success, however late, is credited once.
TEST_F(StorePurchase, ALateSuccessIsCreditedAfterTheWaitGaveTheInputBack) {
    auto frames = [](float seconds) {
        for (float t = 0; t < seconds; t += 0.5f)
            engine::Director::getInstance()->getScheduler()->update(0.5f);
    };
    // Pending: the purchase keeps waiting past the timeout, without holding the input.
    ASSERT_TRUE(g_pNInApp->RequestPurchase(2, "gems_100"));
    g_pNInApp->nativeInAppCallback(NInAppBase::kResultPending, "");
    frames(NInAppBase::kPurchaseTimeout - 1.0f);
    EXPECT_FALSE(InputOn());
    frames(2.0f);
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(host.Count("StopIndicator"), 1);
    EXPECT_TRUE(g_pNInApp->IsPurchasing());
    EXPECT_FALSE(g_pNInApp->RequestPurchase(2, "gems_100"));  // the store still runs the first
    frames(600.0f);
    g_pNInApp->nativeInAppCallback(NInAppBase::kResultSucceeded, "paid-later");
    Frame();
    EXPECT_EQ(Sent("data"), (std::vector<std::string>{"125 paid-later"}));
    EXPECT_FALSE(g_pNInApp->IsPurchasing());
    EXPECT_EQ(host.Count("StopIndicator"), 1);  // given back once, at the timeout
    Complete(sent.back().get(), testsupport::AnswerWriter::Answer(
                                    126, testsupport::AnswerWriter::Result({"Result", "1", "nID", "99"})));

    // No word at all: the purchase ends at the timeout, and its success afterwards is still taken once.
    sent.clear();
    ASSERT_TRUE(g_pNInApp->RequestPurchase(2, "gems_100"));
    frames(NInAppBase::kPurchaseTimeout + 1.0f);
    EXPECT_FALSE(g_pNInApp->IsPurchasing());
    EXPECT_TRUE(InputOn());
    g_pNInApp->nativeInAppCallback(NInAppBase::kResultSucceeded, "late-receipt");
    Frame();
    g_pNInApp->nativeInAppCallback(NInAppBase::kResultSucceeded, "late-receipt");
    Frame();
    EXPECT_EQ(Sent("data"), (std::vector<std::string>{"125 late-receipt"}));
    EXPECT_FALSE(g_pNInApp->IsPurchasing());
    Complete(sent.back().get(), testsupport::AnswerWriter::Answer(
                                    126, testsupport::AnswerWriter::Result({"Result", "1", "nID", "99"})));

    // The next purchase starts clean and gets its own full wait.
    sent.clear();
    ASSERT_TRUE(g_pNInApp->RequestPurchase(2, "gems_100"));
    EXPECT_EQ(g_pNInApp->m_ResultCode, -1);
    frames(NInAppBase::kPurchaseTimeout - 1.0f);
    EXPECT_FALSE(InputOn());
    g_pNInApp->nativeInAppCallback(NInAppBase::kResultSucceeded, "receipt-2");
    Frame();
    EXPECT_EQ(Sent("data"), (std::vector<std::string>{"125 receipt-2"}));
}

// The first result of a purchase is the one that counts; answers that follow it, before or after its
// tick, send no second credit request.
TEST_F(StorePurchase, RepeatedStoreAnswersConfirmOnce) {
    ASSERT_TRUE(g_pNInApp->RequestPurchase(2, "gems_100"));
    g_pNInApp->nativeInAppCallback(NInAppBase::kResultSucceeded, "receipt-data");
    g_pNInApp->nativeInAppCallback(0, "");  // a paid purchase is not lost to a later failure
    Frame();
    g_pNInApp->nativeInAppCallback(NInAppBase::kResultSucceeded, "receipt-data");
    Frame();
    EXPECT_EQ(Sent("data"), (std::vector<std::string>{"125 receipt-data"}));
    EXPECT_EQ(g_pNIndicator->GetCount(), 1);  // only the credit request's own busy start is left
    EXPECT_FALSE(g_pNInApp->IsPurchasing());
}

TEST_F(PlatformServices, AdvertisementsFollowTheHost) {
    EXPECT_FALSE(g_pNUnityAds->GetCanShowAds());  // no fill
    host.canShowAds = true;
    EXPECT_TRUE(g_pNUnityAds->GetCanShowAds());
    g_pNUnityAds->ShowAds("rewardedVideoZone", 201);
    EXPECT_EQ(host.calls.back(), "ShowUnityAds(rewardedVideoZone|201)");
}

class Photos : public PlatformServices {
protected:
    void SetUp() override {
        PlatformServices::SetUp();
        m_Root = testsupport::FreshTestDir("qb_photos_");
        engine::FileUtils::getInstance().setDataRoot(m_Root);
        NHelper::ResetFilePathCache();
    }
    void TearDown() override {
        NHelper::ResetFilePathCache();
        PlatformServices::TearDown();
    }
    static bool Write(const std::string& path) {
        std::ofstream out(path);
        out << "x";
        return bool(out);
    }
    std::string m_Root;
};

TEST_F(Photos, CachedFilesLoadAndMissingOnesAreDownloadedForEveryWaitingPane) {
    // Without a photo the pane shows frame 2 of the lobby sheet.
    testsupport::NsprSheet sheet;
    sheet.image = "ui_sky_lobby_etc.png";
    sheet.sprites.resize(3);
    for (auto& frame : sheet.sprites) frame.w = frame.h = 4;
    std::vector<uint8_t> px(4 * 4 * 4, 255);
    ASSERT_TRUE(engine::Image::writePNG(m_Root + "ui_sky_lobby_etc.png", px.data(), 4, 4));
    ASSERT_TRUE(testsupport::WriteNsprFile(m_Root + "ui_sky_lobby_etc.nspr", sheet));
    const std::vector<std::string> paths = engine::FileUtils::getInstance().getSearchPaths();
    engine::FileUtils::getInstance().addSearchPath(m_Root, true);
    engine::RefPtr<NUiPane> a(NUiPane::createNUi()), b(NUiPane::createNUi()), c(NUiPane::createNUi());
    long long id = -77;
    g_pNPhotoMgr->SetPhotoImg(c.get(), id, "");
    ASSERT_NE(c->GetPaneSheet(), nullptr);
    EXPECT_STREQ(c->GetPaneSheet()->GetSheetPath(), "ui_sky_lobby_etc.nspr");
    EXPECT_EQ(c->GetSprIdx(), 2);
    engine::FileUtils::getInstance().setSearchPaths(paths);

    g_pNPhotoMgr->SetPhotoImg(a.get(), id, "http://127.0.0.1:1/p/77.png");
    EXPECT_EQ(id, 77);
    g_pNPhotoMgr->SetPhotoImg(b.get(), id, "http://127.0.0.1:1/p/77.png");
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_NE(g_pNPhotoMgr->GetPhotoInfo(a.get()), nullptr);
    EXPECT_EQ(g_pNPhotoMgr->GetPhotoInfo(c.get()), nullptr);

    long long other = 78;
    g_pNPhotoMgr->OnPhotoDownComplete(other, "/nowhere.png");
    EXPECT_EQ(engine::TextureCache::getInstance().getPendingLoadCount(), 0u);
    g_pNPhotoMgr->OnPhotoDownComplete(id, "/nowhere.png");
    EXPECT_EQ(engine::TextureCache::getInstance().getPendingLoadCount(), 2u);

    // A cached file is loaded without a download.
    std::string path = NHelper::GetPhotoFilePath() + "/" +
                       NHelper::GetFileNameFromPhotoUrl("http://127.0.0.1:1/p/cached.png");
    ASSERT_TRUE(Write(path));
    sent.clear();
    g_pNPhotoMgr->SetPhotoImg(c.get(), id, "http://127.0.0.1:1/p/cached.png");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(engine::TextureCache::getInstance().getPendingLoadCount(), 3u);
}

// Photo services end every address in the same segment: each friend's photo still has its own file,
// and no address names a file outside the photo folder.
TEST_F(Photos, EachAddressHasItsOwnCacheFileInsideThePhotoFolder) {
    const std::string folder = NHelper::GetPhotoFilePath();
    ASSERT_TRUE(Write(folder + "/" + NHelper::GetFileNameFromPhotoUrl("http://127.0.0.1:1/100/picture")));
    engine::RefPtr<NUiPane> first(NUiPane::createNUi()), second(NUiPane::createNUi());
    long long one = 100, two = 200;
    g_pNPhotoMgr->SetPhotoImg(first.get(), one, "http://127.0.0.1:1/100/picture");
    EXPECT_TRUE(sent.empty());
    g_pNPhotoMgr->SetPhotoImg(second.get(), two, "http://127.0.0.1:1/200/picture");
    EXPECT_EQ(sent.size(), 1u);  // not the first friend's file
    ASSERT_NE(g_pNPhotoMgr->GetPhotoInfo(second.get()), nullptr);
    for (const char* url : {"http://127.0.0.1:1/p/..", "http://h/a\\..\\b", "../../x", "/"}) {
        const std::string name = NHelper::GetFileNameFromPhotoUrl(url);
        EXPECT_FALSE(name.empty()) << url;
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos) << url;
    }
    EXPECT_NE(NHelper::GetFileNameFromPhotoUrl("http://h/100/picture"),
              NHelper::GetFileNameFromPhotoUrl("http://h/200/picture"));
}

TEST_F(Photos, APaneFreedWhileWaitingIsForgotten) {
    long long id = 9;
    NUiPane* freed = NUiPane::createNUi();
    freed->retain();
    engine::AutoreleasePool::getInstance().clear();
    g_pNPhotoMgr->SetPhotoImg(freed, id, "http://127.0.0.1:1/p/9.png");
    freed->release();  // the screen lets go: only the manager holds it
    engine::RefPtr<NUiPane> kept(NUiPane::createNUi());
    g_pNPhotoMgr->AddPhotoInfo(kept.get(), id);
    g_pNPhotoMgr->OnPhotoDownComplete(id, "/nowhere.png");
    EXPECT_EQ(engine::TextureCache::getInstance().getPendingLoadCount(), 1u);
}

TEST_F(Photos, OldPhotosAreDeleted) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    std::string folder = NHelper::GetPhotoFilePath();
    ASSERT_TRUE(Write(folder + "/old.png"));
    ASSERT_TRUE(Write(folder + "/new.png"));
    std::filesystem::last_write_time(
        folder + "/old.png", std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 8));
    g_pNPhotoMgr->CheckDeletePhotoFile(7);
    EXPECT_EQ(files.listFolder(folder), std::vector<std::string>{"new.png"});
}

}  // namespace

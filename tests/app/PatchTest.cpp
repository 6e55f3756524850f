#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/startup/NPatch.h"
#include "engine/base/FileUtils.h"
#include "foundation/NHelper.h"
#include "model/NGameConfig.h"
#include "support/NetTestFixture.h"
#include "support/TestDirs.h"
#include "tools/lib/PatchWriter.h"

namespace {

using Files = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

std::vector<uint8_t> U8(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A patcher in a fresh writable area, its transfers captured; archives and lists are delivered by hand.
class Patch : public testsupport::NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        m_Root = testsupport::FreshTestDir("qb_patch_");
        engine::FileUtils::getInstance().setDataRoot(m_Root);
        NHelper::ResetFilePathCache();
        NSingleton<NGameConfig>::ResetInstance();
        NSingleton<NPatch>::ResetInstance();
        SetSetting(eSetting::CDNUrl, "ftp://127.0.0.1:1/qb");
    }
    void TearDown() override {
        SetSetting(eSetting::CDNUrl, nullptr);
        NSingleton<NPatch>::ResetInstance();
        NSingleton<NGameConfig>::ResetInstance();
        NHelper::ResetFilePathCache();
        NetTestFixture::TearDown();
    }
    void Deliver(const std::vector<uint8_t>& body) {
        ASSERT_FALSE(sent.empty());
        Complete(sent.back().get(), std::vector<char>(body.begin(), body.end()));
    }
    std::vector<uint8_t> Zip(const Files& files) {
        std::vector<uint8_t> zip;
        EXPECT_TRUE(testsupport::ZipArchive(files, zip));
        return zip;
    }
    std::string Res(const std::string& name) { return NHelper::GetResFilePath() + "/" + name; }
    int PatchBoxes() const { return host.Count("CreateMessageBox"); }

    std::string m_Root;
};

TEST(PatchList, CountAndSizesAreChecked) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool ok;
    } cases[] = {
        {testsupport::PatchListBytes({}), true},
        {testsupport::PatchListBytes({10, 20}), true},
        {{1, 0}, false},                            // shorter than the count word
        {{2, 0, 0, 0, 10, 0, 0, 0}, false},         // fewer sizes than counted
        {{0xff, 0xff, 0xff, 0x7f}, false},          // absurd count, nothing allocated
        {testsupport::PatchListBytes({0}), false},  // an archive holds bytes
        {testsupport::PatchListBytes({-5}), false},
        {testsupport::PatchListBytes({NPatch::kMaxArchiveSize + 1}), false},
    };
    for (const Case& c : cases) {
        std::vector<int> sizes;
        EXPECT_EQ(NPatch::ReadPatchList(c.bytes.data(), c.bytes.size(), sizes), c.ok) << c.bytes.size();
        if (!c.ok) EXPECT_TRUE(sizes.empty());
    }
    std::vector<uint8_t> trailing = testsupport::PatchListBytes({7});
    trailing.push_back(0);
    std::vector<int> sizes;
    EXPECT_FALSE(NPatch::ReadPatchList(trailing.data(), trailing.size(), sizes));
}

TEST(PatchEntryName, OnlyPathsBelowTheFolder) {
    for (const char* good : {"tb_String.tbl", "ui/new/panel.png", "ui/", "a..b.png"})
        EXPECT_TRUE(NPatch::IsSafeEntryName(good)) << good;
    for (const char* bad : {"", "/etc/passwd", "../x", "ui/../../x", "ui\\..\\x", "./x", "ui//x", "C:x"})
        EXPECT_FALSE(NPatch::IsSafeEntryName(bad)) << bad;
    EXPECT_FALSE(NPatch::IsSafeEntryName(std::string(NPatch::kMaxEntryName + 1, 'a')));
}

TEST_F(Patch, TwoVersionsInTurnEachSavedAndNewFoldersMade) {
    g_pNGameConfig->SetResVersion(5);
    ASSERT_FALSE(g_pNPatch->GetNeedPatch(5));
    ASSERT_TRUE(g_pNPatch->GetNeedPatch(7));
    g_pNPatch->StartDownListFile();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->getUrl(), "ftp://127.0.0.1:1/qb/patch_test_and/patch_6/patchlist_6.dat");

    std::vector<uint8_t> zip = Zip({{"tb_String.tbl", U8("new strings")}, {"ui/deep/icon.png", U8("png")}});
    Deliver(testsupport::PatchListBytes({int32_t(zip.size())}));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]->getUrl(), "ftp://127.0.0.1:1/qb/patch_test_and/patch_6/Zip/patch_6_0.zip");
    Deliver(zip);
    EXPECT_EQ(ReadText(Res("tb_String.tbl")), "new strings");
    EXPECT_EQ(ReadText(Res("ui/deep/icon.png")), "png");
    EXPECT_EQ(g_pNGameConfig->GetResVersion(), 6);

    // Version 7 has no archives: done at once; the list and archive files are gone.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2]->getUrl(), "ftp://127.0.0.1:1/qb/patch_test_and/patch_7/patchlist_7.dat");
    Deliver(testsupport::PatchListBytes({}));
    EXPECT_EQ(g_pNGameConfig->GetResVersion(), 7);
    EXPECT_EQ(g_pNPatch->m_State, NPatch::eSTATE_IDLE);
    EXPECT_EQ(PatchBoxes(), 0);
    EXPECT_TRUE(engine::FileUtils::getInstance().listFolder(NHelper::GetPatchFilePath()).empty());
}

TEST_F(Patch, BadArchivesKeepTheOldFilesAndTheVersion) {
    std::ofstream(Res("tb_String.tbl")) << "old";
    std::vector<uint8_t> good = Zip({{"tb_String.tbl", U8("new")}});
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    struct Case {
        const char* what;
        std::vector<uint8_t> zip;
    } cases[] = {
        {"traversal", Zip({{"tb_String.tbl", U8("new")}, {"../escaped.txt", U8("x")}})},
        {"absolute", Zip({{"tb_String.tbl", U8("new")}, {"/tmp/qb_patch_absolute.txt", U8("x")}})},
        {"backslash", Zip({{"tb_String.tbl", U8("new")}, {"..\\escaped.txt", U8("x")}})},
        {"truncated", truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NSingleton<NPatch>::ResetInstance();
        host.Clear();
        sent.clear();
        ASSERT_TRUE(g_pNPatch->GetNeedPatch(1));
        g_pNPatch->StartDownListFile();
        Deliver(testsupport::PatchListBytes({int32_t(c.zip.size())}));
        Deliver(c.zip);
        EXPECT_EQ(PatchBoxes(), 1);
        EXPECT_EQ(host.calls.back(),
                  "CreateMessageBox(2|1|Failed to download|Failed to download resource files.\n Try "
                  "again?|Retry|End)");
        EXPECT_EQ(ReadText(Res("tb_String.tbl")), "old");
        EXPECT_FALSE(std::filesystem::exists(m_Root + "escaped.txt"));
        EXPECT_FALSE(std::filesystem::exists("/tmp/qb_patch_absolute.txt"));
        EXPECT_EQ(g_pNGameConfig->GetResVersion(), 0);
        // Retry fetches the same archive again.
        g_pNPatch->OnRetry();
        EXPECT_EQ(sent.back()->getTag(), "patch_1_0.zip");
    }
    EXPECT_TRUE(engine::FileUtils::getInstance().listFolder(NHelper::GetResFilePath()) ==
                std::vector<std::string>{"tb_String.tbl"});
}

TEST_F(Patch, WrongSizeOrFailedTransferAsksAndRetriesTheSameStep) {
    ASSERT_TRUE(g_pNPatch->GetNeedPatch(1));
    g_pNPatch->StartDownListFile();
    Fail(sent.back().get());
    EXPECT_EQ(PatchBoxes(), 1);
    g_pNPatch->OnRetry();
    EXPECT_EQ(sent.back()->getTag(), "patchlist_1.dat");

    std::vector<uint8_t> zip = Zip({{"a.txt", U8("a")}});
    Deliver(testsupport::PatchListBytes({int32_t(zip.size()) + 1}));
    Deliver(zip);
    EXPECT_EQ(PatchBoxes(), 2);
    EXPECT_EQ(g_pNPatch->m_ZipIdx, 0);
    g_pNPatch->OnRetry();
    EXPECT_EQ(sent.back()->getTag(), "patch_1_0.zip");
    EXPECT_FALSE(std::filesystem::exists(Res("a.txt")));
}

}  // namespace

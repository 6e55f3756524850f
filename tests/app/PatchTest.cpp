#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <thread>

#include "app/startup/NPatch.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MainQueue.h"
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
    // Delivers the transfer and runs frames until an archive it started unpacking is done.
    void Deliver(const std::vector<uint8_t>& body) {
        ASSERT_FALSE(sent.empty());
        Complete(sent.back().get(), std::vector<char>(body.begin(), body.end()));
        Settle();
    }
    void Settle() {
        for (int i = 0; i < 30000 && g_pNPatch->IsUnpacking(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine::MainQueue::getInstance().drain();
        }
        ASSERT_FALSE(g_pNPatch->IsUnpacking());
    }
    // The version's list, then each archive in turn.
    void Version(int version, const std::vector<std::vector<uint8_t>>& zips) {
        ASSERT_TRUE(g_pNPatch->GetNeedPatch(version));
        g_pNPatch->StartDownListFile();
        std::vector<int32_t> sizes;
        for (const auto& z : zips) sizes.push_back(int32_t(z.size()));
        Deliver(testsupport::PatchListBytes(sizes));
        for (const auto& z : zips) Deliver(z);
    }
    // Every file below the folder (links not followed), with its contents.
    static std::map<std::string, std::string> Tree(const std::string& dir) {
        std::map<std::string, std::string> out;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            std::string rel = std::filesystem::relative(it->path(), dir, ec).generic_string();
            if (it->is_symlink())
                out[rel] = "-> " + std::filesystem::read_symlink(it->path(), ec).string();
            else
                out[rel] = it->is_directory() ? "/" : ReadText(it->path().string());
        }
        return out;
    }
    std::vector<uint8_t> Zip(const Files& files) {
        std::vector<uint8_t> zip;
        EXPECT_TRUE(testsupport::ZipArchive(files, zip));
        return zip;
    }
    std::string Res(const std::string& name) { return NHelper::GetResFilePath() + "/" + name; }
    int PatchBoxes() const { return host.Count("CreateMessageBox"); }
    // The type of the last box shown: 2 offers a retry, 8 (a refused patch) only ends the game.
    int LastBoxType() const {
        for (auto it = host.calls.rbegin(); it != host.calls.rend(); ++it)
            if (it->rfind("CreateMessageBox(", 0) == 0) return std::atoi(it->c_str() + 17);
        return -1;
    }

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
    // The count fixes the length: bytes after the counted sizes are not part of the list.
    std::vector<uint8_t> trailing = testsupport::PatchListBytes({7, 8, 9, 10});
    trailing[0] = 1;
    std::vector<int> sizes;
    EXPECT_TRUE(NPatch::ReadPatchList(trailing.data(), trailing.size(), sizes));
    EXPECT_EQ(sizes, std::vector<int>{7});
}

TEST(PatchEntryName, OnlyPathsBelowTheFolder) {
    for (const char* good :
         {"tb_String.tbl", "ui/new/panel.png", "ui/", "a..b.png", "a:b.png", "C:x", ":journal"})
        EXPECT_TRUE(NPatch::IsSafeEntryName(good)) << good;
    for (const char* bad : {"", "/etc/passwd", "../x", "ui/../../x", "ui\\..\\x", "./x", "ui//x"})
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
        // Refused for its content: every retry would fail the same way, so the box only ends the game.
        EXPECT_EQ(PatchBoxes(), 1);
        EXPECT_EQ(host.calls.back(),
                  "CreateMessageBox(8|0|Failed to download|Failed to download resource files.\n Please start "
                  "the game again later.|End|)");
        EXPECT_EQ(ReadText(Res("tb_String.tbl")), "old");
        EXPECT_FALSE(std::filesystem::exists(m_Root + "escaped.txt"));
        EXPECT_FALSE(std::filesystem::exists("/tmp/qb_patch_absolute.txt"));
        EXPECT_EQ(g_pNGameConfig->GetResVersion(), 0);
        // A retry (the next start's run) fetches the same archive again.
        g_pNPatch->OnRetry();
        EXPECT_EQ(sent.back()->getTag(), "patch_1_0.zip");
    }
    EXPECT_TRUE(engine::FileUtils::getInstance().listFolder(NHelper::GetResFilePath()) ==
                std::vector<std::string>{"tb_String.tbl"});
}

// Nothing of a refused archive is installed: checked entry by entry before anything moves, against the
// archive itself and what the resource folder already holds.
TEST_F(Patch, ARefusedEntryLeavesTheOldFilesAndVersionExactlyAsTheyWere) {
    const std::string outside = m_Root + "outside";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directories(Res("ui"));
    std::ofstream(Res("tb_String.tbl")) << "old";
    std::ofstream(Res("ui/panel.png")) << "old panel";
    std::filesystem::create_symlink(outside, Res("linkdir"));
    const std::map<std::string, std::string> before = Tree(NHelper::GetResFilePath());
    std::vector<Files> many(1);
    for (int i = 0; i < 100000; ++i) many[0].push_back({"e" + std::to_string(i), {}});
    struct Case {
        const char* what;
        Files files;
    } cases[] = {
        {"file over a folder", {{"tb_String.tbl", U8("new")}, {"ui", U8("x")}}},
        {"a/b then a", {{"tb_String.tbl", U8("new")}, {"a/b", U8("x")}, {"a", U8("y")}}},
        {"folder over a file", {{"ui/panel.png", U8("new")}, {"tb_String.tbl/x", U8("x")}}},
        {"through a link", {{"tb_String.tbl", U8("new")}, {"linkdir/x", U8("x")}}},
        {"onto a link", {{"tb_String.tbl", U8("new")}, {"linkdir", U8("x")}}},
        {"too many entries", many[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NSingleton<NPatch>::ResetInstance();
        host.Clear();
        sent.clear();
        ASSERT_TRUE(g_pNPatch->GetNeedPatch(1));
        g_pNPatch->StartDownListFile();
        std::vector<uint8_t> zip = Zip(c.files);
        Deliver(testsupport::PatchListBytes({int32_t(zip.size())}));
        Complete(sent.back().get(), std::vector<char>(zip.begin(), zip.end()));
        // Unpacking runs beside the frames: the answer returns at once and the result comes with a frame.
        EXPECT_TRUE(g_pNPatch->IsUnpacking());
        Settle();
        EXPECT_EQ(PatchBoxes(), 1);
        EXPECT_EQ(LastBoxType(), 8) << "refused for its content: no retry in a loop";
        EXPECT_EQ(Tree(NHelper::GetResFilePath()), before);
        EXPECT_TRUE(std::filesystem::is_empty(outside));
        EXPECT_EQ(g_pNGameConfig->GetResVersion(), 0);
    }
}

// A version of several archives installs whole: nothing shows before its last archive, a refused archive
// is fetched again with the earlier ones kept staged, and a later archive wins over an earlier one.
TEST_F(Patch, AVersionOfSeveralArchivesInstallsWholeOrNotAtAll) {
    std::ofstream(Res("tb_String.tbl")) << "old";
    std::ofstream(Res("blocker")) << "a file where the second archive needs a folder";
    std::vector<uint8_t> first = Zip({{"tb_String.tbl", U8("first")}, {"a.txt", U8("a")}});
    std::vector<uint8_t> second = Zip({{"tb_String.tbl", U8("second")},
                                       {"b.txt", U8("b")},
                                       {"tb_String.tbl.part", U8("not a temporary name")},
                                       {"blocker/x", U8("x")}});
    ASSERT_TRUE(g_pNPatch->GetNeedPatch(1));
    g_pNPatch->StartDownListFile();
    Deliver(testsupport::PatchListBytes({int32_t(first.size()), int32_t(second.size())}));
    Deliver(first);
    EXPECT_EQ(ReadText(Res("tb_String.tbl")), "old");
    EXPECT_FALSE(std::filesystem::exists(Res("a.txt")));
    Deliver(second);
    EXPECT_EQ(PatchBoxes(), 1);
    EXPECT_EQ(ReadText(Res("tb_String.tbl")), "old");
    EXPECT_FALSE(std::filesystem::exists(Res("a.txt")));
    EXPECT_EQ(g_pNGameConfig->GetResVersion(), 0);

    std::filesystem::remove(Res("blocker"));
    g_pNPatch->OnRetry();
    EXPECT_EQ(sent.back()->getTag(), "patch_1_1.zip");
    Deliver(second);
    EXPECT_EQ(PatchBoxes(), 1);
    EXPECT_EQ(g_pNGameConfig->GetResVersion(), 1);
    EXPECT_EQ(Tree(NHelper::GetResFilePath()),
              (std::map<std::string, std::string>{{"a.txt", "a"},
                                                  {"b.txt", "b"},
                                                  {"blocker", "/"},
                                                  {"blocker/x", "x"},
                                                  {"tb_String.tbl", "second"},
                                                  {"tb_String.tbl.part", "not a temporary name"}}));
}

// The next start finishes a move that was cut short (its journal is there) and drops an unpack that was
// cut short (no journal): either way the folder holds one whole version and the version number says which.
TEST_F(Patch, AnInterruptedInstallFinishesOrRollsBackOnTheNextStart) {
    const std::string res = NHelper::GetResFilePath();
    const std::string install = NPatch::InstallPath();
    g_pNGameConfig->SetResVersion(2);
    std::ofstream(Res("moved.txt")) << "new moved";
    std::ofstream(Res("kept.txt")) << "old kept";
    std::filesystem::create_directories(install + "/stage/0/ui");
    std::filesystem::create_directories(install + "/backup");
    std::ofstream(install + "/stage/0/ui/waiting.png") << "new waiting";
    std::ofstream(install + "/backup/moved.txt") << "old moved";
    std::ofstream(install + "/journal") << "3 1\n";
    EXPECT_FALSE(g_pNPatch->GetNeedPatch(3));
    EXPECT_EQ(g_pNGameConfig->GetResVersion(), 3);
    EXPECT_EQ(Tree(res), (std::map<std::string, std::string>{{"kept.txt", "old kept"},
                                                             {"moved.txt", "new moved"},
                                                             {"ui", "/"},
                                                             {"ui/waiting.png", "new waiting"}}));
    NSingleton<NGameConfig>::ResetInstance();
    ASSERT_TRUE(g_pNGameConfig->LoadConfig());
    EXPECT_EQ(g_pNGameConfig->GetResVersion(), 3);

    std::filesystem::create_directories(install + "/stage/0");
    std::ofstream(install + "/stage/0/kept.txt.part") << "half";
    std::ofstream(NHelper::GetPatchFilePath() + "/patch_4_0.zip") << "half a download";
    std::ofstream(install + "/stage/0/kept.txt") << "unpacked";
    EXPECT_TRUE(g_pNPatch->GetNeedPatch(4));
    EXPECT_EQ(g_pNGameConfig->GetResVersion(), 3);
    EXPECT_EQ(ReadText(Res("kept.txt")), "old kept");
    EXPECT_FALSE(std::filesystem::exists(install + "/stage"));
    EXPECT_TRUE(engine::FileUtils::getInstance().listFolder(NHelper::GetPatchFilePath()).empty());
}

// The journal is read with a bound and its line checked: a huge file, a number that does not parse or
// overflows, or a journal naming no archive is refused, cleared with what it would have moved, and the
// version is fetched again. What a cut write of the journal left at a temporary name goes too.
TEST_F(Patch, AHugeOrHostileJournalIsClearedAndTheVersionFetchedAgain) {
    const std::string res = NHelper::GetResFilePath();
    const std::string install = NPatch::InstallPath();
    struct Case {
        const char* what;
        std::function<void(const std::string&)> write;
    } cases[] = {
        {"3 GiB",
         [](const std::string& p) {
             std::ofstream(p) << "3 1\n";
             std::filesystem::resize_file(p, 3ull << 30);  // sparse: no disk taken
         }},
        {"overflowing version", [](const std::string& p) { std::ofstream(p) << "99999999999 1\n"; }},
        {"no archive", [](const std::string& p) { std::ofstream(p) << "9999 0\n"; }},
        {"too many archives", [](const std::string& p) { std::ofstream(p) << "3 1001\n"; }},
        {"negative", [](const std::string& p) { std::ofstream(p) << "-3 1\n"; }},
        {"trailing words", [](const std::string& p) { std::ofstream(p) << "3 1 and more\n"; }},
        {"empty", [](const std::string& p) { std::ofstream{p}; }},
        {"a folder", [](const std::string& p) { std::filesystem::create_directories(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NSingleton<NGameConfig>::ResetInstance();
        g_pNGameConfig->SetResVersion(2);
        std::filesystem::create_directories(install + "/stage/0");
        std::ofstream(install + "/stage/0/new.txt") << "staged";
        std::ofstream(install + "/journal.tmp-0123456789abcdef") << "3 1\n";
        c.write(install + "/journal");
        EXPECT_TRUE(g_pNPatch->GetNeedPatch(3));
        EXPECT_EQ(g_pNGameConfig->GetResVersion(), 2);
        EXPECT_EQ(Tree(res), (std::map<std::string, std::string>{})) << "nothing moved, nothing left";
        EXPECT_EQ(Tree(install), (std::map<std::string, std::string>{}));
        NSingleton<NPatch>::ResetInstance();
    }
    // A good line without its line end still counts.
    std::filesystem::create_directories(install + "/stage/0");
    std::ofstream(install + "/stage/0/new.txt") << "staged";
    std::ofstream(install + "/journal") << "3 1";
    EXPECT_FALSE(g_pNPatch->GetNeedPatch(3));
    EXPECT_EQ(ReadText(Res("new.txt")), "staged");
    EXPECT_EQ(g_pNGameConfig->GetResVersion(), 3);
}

// Older builds kept the journal and the staging folders inside the resource folder: the first start of
// this build finishes (journal) or drops (no journal) what they left there, once. From then on those names
// are entries like any other, and an archive may bring them.
TEST_F(Patch, AnOlderBuildsInstallIsRecoveredOnceAndItsNamesBecomeEntries) {
    const std::string res = NHelper::GetResFilePath();
    struct Case {
        const char* what;
        bool journal;
        std::map<std::string, std::string> after;
        int version;
    } cases[] = {
        {"moved in", true, {{"kept.txt", "old kept"}, {"ui", "/"}, {"ui/waiting.png", "new waiting"}}, 3},
        {"dropped", false, {{"kept.txt", "old kept"}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(res);
        std::filesystem::remove_all(NPatch::InstallPath());
        std::filesystem::create_directories(res + "/:stage/0/ui");
        std::filesystem::create_directories(res + "/:backup");
        std::ofstream(Res("kept.txt")) << "old kept";
        std::ofstream(res + "/:stage/0/ui/waiting.png") << "new waiting";
        std::ofstream(res + "/:backup/kept.txt") << "older kept";
        std::ofstream(res + "/:journal.tmp-0123456789abcdef") << "3 1\n";
        if (c.journal) std::ofstream(res + "/:journal") << "3 1\n";
        NSingleton<NPatch>::ResetInstance();
        NSingleton<NGameConfig>::ResetInstance();
        g_pNGameConfig->SetResVersion(2);
        EXPECT_EQ(g_pNPatch->GetNeedPatch(3), !c.journal);
        EXPECT_EQ(g_pNGameConfig->GetResVersion(), c.version);
        EXPECT_EQ(Tree(res), c.after);
        EXPECT_TRUE(std::filesystem::is_directory(NPatch::InstallPath()));
    }

    // Names with ':' install, the old patcher's among them, and the next start leaves them be.
    const Files files = {{"a:b.png", U8("colon")}, {":journal", U8("3 1\n")}, {":stage/0/x.txt", U8("x")}};
    NSingleton<NPatch>::ResetInstance();
    Version(3, {Zip(files)});
    EXPECT_EQ(PatchBoxes(), 0);
    EXPECT_EQ(g_pNGameConfig->GetResVersion(), 3);
    NSingleton<NPatch>::ResetInstance();
    EXPECT_FALSE(g_pNPatch->GetNeedPatch(3));
    EXPECT_EQ(Tree(res), (std::map<std::string, std::string>{{":journal", "3 1\n"},
                                                             {":stage", "/"},
                                                             {":stage/0", "/"},
                                                             {":stage/0/x.txt", "x"},
                                                             {"a:b.png", "colon"},
                                                             {"kept.txt", "old kept"}}));
}

TEST(PatchJournal, OnlyItsOwnLineIsRead) {
    struct Case {
        std::string text;
        bool ok;
        int version;
        unsigned long count;
    } cases[] = {{"3 1\n", true, 3, 1},
                 {"2147483647 1000", true, 2147483647, 1000},
                 {"2147483648 1\n", false, -1, 0},
                 {"99999999999 1\n", false, -1, 0},
                 {"9999 0\n", false, -1, 0},
                 {"3 1\n\n", false, -1, 0},
                 {"3  1\n", false, -1, 0},
                 {" 3 1\n", false, -1, 0},
                 {"3 1x", false, -1, 0},
                 {"3", false, -1, 0},
                 {std::string(NPatch::kMaxJournalSize + 1, '1'), false, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int version = 7;
        unsigned long count = 7;
        EXPECT_EQ(NPatch::ReadJournal(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size(), version,
                                      count),
                  c.ok);
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(count, c.count);
    }
}

// Each transfer is capped at what its kind can hold, and only the engine's success counts: a 226 after a
// cut transfer is not a whole file.
TEST_F(Patch, TransfersAreCappedByKindAndACutTransferIsNoSuccess) {
    ASSERT_TRUE(g_pNPatch->GetNeedPatch(1));
    g_pNPatch->StartDownListFile();
    EXPECT_EQ(sent.back()->getMaxResponseSize(), NPatch::kMaxListSize);
    // The count fixes the list's length: a longer one is cut at the bound, never refused.
    EXPECT_TRUE(sent.back()->getCutAtMaxResponseSize());
    std::vector<uint8_t> list = testsupport::PatchListBytes({1234});
    list.resize(NPatch::kMaxListSize, 0xEE);
    Deliver(list);
    EXPECT_EQ(PatchBoxes(), 0);
    EXPECT_EQ(sent.back()->getMaxResponseSize(), 1234u);
    // An archive goes to its file as it arrives, capped there.
    EXPECT_FALSE(sent.back()->getCutAtMaxResponseSize());
    EXPECT_EQ(sent.back()->getResponseFile(), NHelper::GetPatchFilePath() + "/patch_1_0.zip");
    auto* response = new engine::HttpResponse(sent.back().get());
    response->setSucceed(false);
    response->setResponseCode(226);
    response->setResponseData(std::vector<char>(600, 'x'));
    engine::HttpRequest* request = sent.back().get();
    (request->getTarget()->*request->getSelector())(nullptr, response);
    response->release();
    EXPECT_EQ(PatchBoxes(), 1);
    EXPECT_EQ(g_pNPatch->m_ZipIdx, 0);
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

/*
 * Checks how the game settings survive restarts, older file layouts, damaged files and failed
 * saves. Each test has a data folder of its own, puts bytes at the config path or calls setters on
 * g_pNGameConfig, and then reads the raw file back. Init loads the file and brings it to the
 * version 11 layout, while passwords go to the credential store, a separate file with its own
 * lock. Restart drops the object and runs Init again, so what it then returns came from disk.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/bridge/NNative.h"
#include "app/shell/NTitleScene.h"
#include "battle/NStage.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MainQueue.h"
#include "engine/platform/CredentialStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "model/NGameConfig.h"
#include "support/TestDirs.h"

namespace {

// Builds a settings file of an older version. The layout is version in bytes 0 and 1, account at
// 2, password at 66, three switches at 130 to 132, the resource version at 133, and then the
// fields that depend on the version.
struct OldFile {
    int version;
    std::string account = "alice";
    std::string password = "secret";
    // Music, vibration, push, auto play, language and the last flag differ from the defaults, so a
    // value that was read can be told from one that was left alone.
    uint8_t bgm = 0, fx = 1, vibrate = 0;
    int32_t res = 42;
    uint8_t push = 0, autoPlay = 1;
    int32_t language = 3;
    uint8_t facebook = 1;

    std::vector<uint8_t> Bytes() const {
        // Zero filling ends both texts. Each must fit its 64 bytes, since the copies below do not
        // check the length.
        std::vector<uint8_t> b(2 + 64 + 64, 0);
        b[0] = static_cast<uint8_t>(version);
        b[1] = static_cast<uint8_t>(version >> 8);
        std::memcpy(&b[2], account.data(), account.size());
        std::memcpy(&b[66], password.data(), password.size());
        // Appends the raw bytes of a value, so numbers land in the byte order of the machine.
        auto put = [&b](const void* p, size_t n) {
            const auto* c = static_cast<const uint8_t*>(p);
            b.insert(b.end(), c, c + n);
        };
        put(&bgm, 1), put(&fx, 1), put(&vibrate, 1), put(&res, 4);
        // Each later version adds one field before the last flag, which therefore moves. The flag
        // is at byte 137 in version 7, 138 in 8, 139 in 9 and 143 in 10, giving files of 138, 139,
        // 140 and 144 bytes.
        if (version > 7) put(&push, 1);
        if (version > 8) put(&autoPlay, 1);
        if (version > 9) put(&language, 4);
        put(&facebook, 1);
        return b;
    }
};

// Stands in for the platform and notes only the type of each message box, in the order they were
// opened.
class RecordingHost : public NNativeHost {
public:
    void CreateMessageBox(int type, int flag, const char* title, const char* text, const char* l1,
                          const char* l2) override {
        boxes.push_back(type);
    }
    std::vector<int> boxes;
};

}  // namespace

class NGameConfigTest : public ::testing::Test {
protected:
    // The data root must point at the new folder before a test calls Init, which both reads and
    // writes there. The stage is reset too, because one test changes its scene type.
    void SetUp() override {
        m_Root = testsupport::FreshTestDir("qb_cfg_");
        engine::FileUtils::getInstance().setDataRoot(m_Root);
        NGameConfig::ResetInstance();
        NSingleton<NStage>::ResetInstance();
    }
    void TearDown() override {
        // A host installed by a test is a local of that test and has ended by now, so the pointer
        // is taken out before anything else.
        NNative::Install(nullptr);
        NGameConfig::ResetInstance();
        std::filesystem::remove_all(m_Root);
    }
    std::string Path() const { return NGameConfig::GetConfigPath(); }
    // Reads the disk again on each call, so a copy taken earlier can be compared with the file
    // after a save.
    std::vector<uint8_t> File() const { return engine::FileUtils::getInstance().getFileData(Path()); }
    void Write(const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(engine::FileUtils::getInstance().writeFileAtomic(Path(), bytes.data(), bytes.size()));
    }
    // The result of fetch is not looked at: a name without an entry gives an empty text, which the
    // tests use as the sign that a secret is gone.
    static std::string Secret(const std::string& name) {
        std::string s;
        engine::CredentialStore::getInstance().fetch(name, s);
        return s;
    }
    static bool Contains(const std::vector<uint8_t>& bytes, const std::string& text) {
        return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
    }
    // A new process: the object as static initialisation makes it, then start-up.
    static void Restart() {
        // Only the object in memory is dropped. The settings file and the credential store stay,
        // as they would between two runs.
        NGameConfig::ResetInstance();
        g_pNGameConfig->Init();
    }
    std::string m_Root;
};

TEST_F(NGameConfigTest, FirstRunSavesTheDefaultsAsVersion11) {
    g_pNGameConfig->Init();
    EXPECT_TRUE(g_pNGameConfig->GetFirst());
    std::vector<uint8_t> f = File();
    // Version 11 has the same 144 byte size as version 10, so the version bytes have to be checked
    // separately.
    ASSERT_EQ(f.size(), 144u);
    EXPECT_EQ(f[0] | f[1] << 8, 11);
    EXPECT_EQ(f[130], 1);  // music
    EXPECT_EQ(f[131], 1);
    EXPECT_EQ(f[132], 1);
    EXPECT_EQ(f[137], 1);  // push
    EXPECT_EQ(f[138], 0);
    EXPECT_EQ(f[143], 0);
    // Init has already written the defaults, so the second start finds a file and no longer counts
    // as the first.
    Restart();
    EXPECT_FALSE(g_pNGameConfig->GetFirst());
}

TEST_F(NGameConfigTest, Version7IsRewrittenAsVersion11WithThePasswordInTheStore) {
    OldFile old{7};
    // Checks the helper itself: 130 bytes of version and texts, 3 switches, 4 bytes of resource
    // version and 1 flag make 138.
    ASSERT_EQ(old.Bytes().size(), 138u);
    Write(old.Bytes());
    g_pNGameConfig->Init();
    NGameConfig& c = *g_pNGameConfig;
    EXPECT_STREQ(c.GetGameAccount(), "alice");
    EXPECT_STREQ(c.GetPassword(), "secret");
    EXPECT_FALSE(c.GetBGMOnOff());
    EXPECT_TRUE(c.GetFXOnOff());
    EXPECT_FALSE(c.GetVibrate());
    EXPECT_EQ(c.GetResVersion(), 42);
    EXPECT_TRUE(c.GetPushOnOff());  // not in a version 7 file: defaults
    EXPECT_FALSE(c.GetAutoPlay());
    EXPECT_EQ(c.GetLanguage(), 0);
    EXPECT_TRUE(c.GetNewFacebook());
    EXPECT_FALSE(c.GetFirst());

    std::vector<uint8_t> f = File();
    ASSERT_EQ(f.size(), 144u);
    EXPECT_EQ(f[0], 11);
    // Bytes 66 to 129 are the password field. It keeps its place in the layout but must hold
    // zeros, and the next check looks for the text anywhere else in the file.
    EXPECT_TRUE(std::all_of(f.begin() + 66, f.begin() + 130, [](uint8_t b) { return b == 0; }));
    EXPECT_FALSE(Contains(f, "secret"));
    EXPECT_EQ(Secret("alice"), "secret");
    struct stat st {};
    ASSERT_EQ(::stat(engine::CredentialStore::getInstance().getPath().c_str(), &st), 0);
    // Mode 0600 lets only the owner read or write the stored passwords.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    Restart();
    EXPECT_STREQ(g_pNGameConfig->GetPassword(), "secret");
    EXPECT_EQ(g_pNGameConfig->GetResVersion(), 42);
}

TEST_F(NGameConfigTest, EachOldVersionReadsTheFieldsItHas) {
    for (int version : {8, 9, 10}) {
        SCOPED_TRACE(version);
        // The object of the previous round goes before the new file is written, so no setting can
        // carry over in memory.
        NGameConfig::ResetInstance();
        Write(OldFile{version}.Bytes());
        g_pNGameConfig->Init();
        EXPECT_FALSE(g_pNGameConfig->GetPushOnOff());
        // Auto play is in the file from version 9 and language from version 10. An older file must
        // give the defaults, false and 0, and must not take the following flag for one of them.
        EXPECT_EQ(g_pNGameConfig->GetAutoPlay(), version > 8);
        EXPECT_EQ(g_pNGameConfig->GetLanguage(), version > 9 ? 3 : 0);
        EXPECT_TRUE(g_pNGameConfig->GetNewFacebook());
        EXPECT_EQ(File().size(), 144u);
        EXPECT_EQ(File()[0], 11);
        // This start reads the rewritten version 11 file, so it shows that the conversion lost
        // nothing.
        Restart();
        EXPECT_EQ(g_pNGameConfig->GetLanguage(), version > 9 ? 3 : 0);
        EXPECT_STREQ(g_pNGameConfig->GetPassword(), "secret");
    }
}

TEST_F(NGameConfigTest, UnusableFilesCountAsAFirstRunAndAreKeptAside) {
    std::vector<uint8_t> large = OldFile{10}.Bytes();
    // The content is a good version 10 file and only the length of 5000 is wrong, so it is the
    // size that must be refused.
    large.resize(5000, 0);
    // Counts the files set aside so far, to work out the expected name. The first has the plain
    // suffix, the second adds -2 and the fifth adds -5.
    int damaged = 0;
    // In turn: an empty file, half a version number, version 6, version 0 and the oversized file.
    for (std::vector<uint8_t> bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{11}, OldFile{6}.Bytes(),
                                       std::vector<uint8_t>{0, 0}, large}) {
        // Each damaged file gets a name of its own: an earlier copy is never overwritten.
        const std::string aside =
            Path() + NGameConfig::kDamagedSuffix + (damaged++ ? "-" + std::to_string(damaged) : "");
        NGameConfig::ResetInstance();
        Write(bytes);
        g_pNGameConfig->Init();
        EXPECT_TRUE(g_pNGameConfig->GetFirst()) << bytes.size();
        EXPECT_STREQ(g_pNGameConfig->GetGameAccount(), "");
        EXPECT_EQ(File().size(), 144u);
        EXPECT_EQ(engine::FileUtils::getInstance().getFileData(aside), bytes) << aside;
    }
    // Things planted at the path are never read: start-up neither hangs on a FIFO nor reads a device.
    for (int kind : {0, 1, 2}) {
        // Kind 0 is a FIFO, whose opening for reading can wait forever for a writer. Kind 1 links
        // to a device that never ends. Kind 2 links to a good settings file, so an empty account
        // afterwards shows that the link was not followed.
        NGameConfig::ResetInstance();
        std::filesystem::remove(Path());
        if (kind == 0) ASSERT_EQ(::mkfifo(Path().c_str(), 0600), 0);
        if (kind == 1) std::filesystem::create_symlink("/dev/zero", Path());
        if (kind == 2) {
            Write(OldFile{10}.Bytes());
            std::filesystem::rename(Path(), m_Root + "/real.cfg");
            std::filesystem::create_symlink(m_Root + "/real.cfg", Path());
        }
        g_pNGameConfig->Init();
        EXPECT_TRUE(g_pNGameConfig->GetFirst()) << kind;
        EXPECT_STREQ(g_pNGameConfig->GetGameAccount(), "") << kind;
        // symlink_status does not follow links, so this passes only if a real file has taken the
        // place of the planted one.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(Path()))) << kind;
    }
}

// The credential store cannot be written (here its writer cannot take the file's lock; a full disk does the
// same): the old file is the only copy of the password and stays as it is until a save succeeds.
TEST_F(NGameConfigTest, APasswordIsNeverDroppedBeforeTheStoreHasIt) {
    std::vector<uint8_t> old = OldFile{9}.Bytes();
    Write(old);
    // A directory at the lock's path cannot be opened for writing, which makes each store attempt
    // fail. A lock file already there has to go first, or the directory could not be created.
    std::string blocker = engine::CredentialStore::getInstance().getPath() + ".lock";
    std::filesystem::remove(blocker);
    std::filesystem::create_directories(blocker);
    g_pNGameConfig->Init();
    EXPECT_EQ(File(), old);
    EXPECT_STREQ(g_pNGameConfig->GetPassword(), "secret");
    // The settings still count as changed, so a later save tries again.
    EXPECT_TRUE(g_pNGameConfig->IsChanged());
    // Both setters save at once, so each is a real attempt that must leave the version 9 file byte
    // for byte as it was.
    g_pNGameConfig->SetAutoPlay(false);  // a later save while the store still fails
    g_pNGameConfig->SetNewFacebook(true);
    EXPECT_EQ(File(), old);
    Restart();  // the next start still has it
    EXPECT_STREQ(g_pNGameConfig->GetPassword(), "secret");

    std::filesystem::remove(blocker);
    // With the lock path free, one ordinary setter completes the whole move: the password reaches
    // the store and the file becomes version 11 without it.
    g_pNGameConfig->SetNewFacebook(false);
    EXPECT_EQ(File()[0], 11);
    EXPECT_FALSE(Contains(File(), "secret"));
    EXPECT_EQ(Secret("alice"), "secret");

    // A new account whose password cannot be stored keeps the old account's entry.
    std::filesystem::remove(blocker);
    std::filesystem::create_directories(blocker);
    g_pNGameConfig->SetGameAccount("erin", "pw-erin");
    EXPECT_EQ(Secret("alice"), "secret");
    EXPECT_TRUE(g_pNGameConfig->IsChanged());
    std::filesystem::remove(blocker);
    // Saves what is pending. Only now that erin's password is stored may alice's entry be removed.
    g_pNGameConfig->SetFirst(false);
    EXPECT_EQ(Secret("erin"), "pw-erin");
    EXPECT_EQ(Secret("alice"), "");
}

// Two processes storing different names at once: both names are there at the end.
TEST_F(NGameConfigTest, TwoProcessesStoringDifferentNamesKeepBoth) {
    auto& store = engine::CredentialStore::getInstance();
    // Turns on the lock, not its time-out, are what this shows: a loaded machine may stall a writer long.
    auto& fu = engine::FileUtils::getInstance();
    // Raised before the fork so that both processes wait equally long, and put back once the child
    // has ended.
    const double timeout = fu.getLockTimeout();
    fu.setLockTimeout(60);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves with _exit because a normal exit would run the inherited exit handlers, and
    // the test program's handler deletes the temporary home the parent still uses.
    if (child == 0) {
        int failed = 0;
        for (int i = 0; i < 200; ++i) failed += store.store("child" + std::to_string(i), "c") ? 0 : 1;
        ::_exit(failed == 0 ? 0 : 1);
    }
    int failed = 0;
    for (int i = 0; i < 200; ++i) failed += store.store("parent" + std::to_string(i), "p") ? 0 : 1;
    int status = 0;
    // The child must have finished before the entries are read, or some of its 200 names could
    // still be on their way.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    fu.setLockTimeout(timeout);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(failed, 0);
    // All 400 entries share one file. If a writer worked from an old copy, it would wipe out names
    // the other had just added.
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(Secret("child" + std::to_string(i)), "c") << i;
        ASSERT_EQ(Secret("parent" + std::to_string(i)), "p") << i;
    }
}

// A save whose lock is held by a stopped process gives up after its time-out: the settings stay in memory
// and are written by a later frame once the lock is free.
TEST_F(NGameConfigTest, ASaveBlockedByAStoppedLockHolderIsWrittenByALaterFrame) {
    // Starts with a clean scheduler, since the later save is expected to come from a frame update.
    engine::Director::getInstance()->resetForTests();
    g_pNGameConfig->Init();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    // The child takes the lock on the settings file, reports it through the pipe and then stops
    // itself. A stopped process keeps its locks, so the parent's save has to run into its
    // time-out.
    if (holder == 0) {
        int fd = ::open((Path() + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        (void)!::write(ready[1], "x", 1);
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    char c = 0;
    // Blocks until the child's byte arrives, so the save below cannot slip in before the lock is
    // taken.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    const std::vector<uint8_t> before = File();
    g_pNGameConfig->SetNewFacebook(true);
    EXPECT_EQ(File(), before);
    EXPECT_TRUE(g_pNGameConfig->IsChanged());
    EXPECT_TRUE(g_pNGameConfig->GetNewFacebook());
    ::kill(holder, SIGKILL);
    // SIGKILL also ends a stopped process, and its lock goes with its last descriptor. Waiting
    // here makes sure that has happened before the frames run.
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    ::close(ready[0]);
    ::close(ready[1]);
    // Allows up to 120 frames of 1/60, two seconds of game time, and ends as soon as the save has
    // gone through.
    for (int frame = 0; frame < 120 && g_pNGameConfig->IsChanged(); ++frame)
        engine::Director::getInstance()->getScheduler()->update(1.0f / 60);
    EXPECT_FALSE(g_pNGameConfig->IsChanged());
    Restart();
    EXPECT_TRUE(g_pNGameConfig->GetNewFacebook());
    engine::Director::getInstance()->resetForTests();
}

// A credential store that is there but holds no entry (emptied by a crash of an older build) is kept aside
// before the store is written again, never simply replaced.
TEST_F(NGameConfigTest, AnEmptyCredentialStoreIsKeptAsideBeforeTheNextSave) {
    g_pNGameConfig->Init();
    g_pNGameConfig->SetGameAccount("alice", "secret");
    const std::string store = engine::CredentialStore::getInstance().getPath();
    // Cuts the store to zero bytes while the settings file still names the account.
    std::ofstream(store, std::ios::trunc).close();
    Restart();
    EXPECT_STREQ(g_pNGameConfig->GetGameAccount(), "alice");
    EXPECT_STREQ(g_pNGameConfig->GetPassword(), "");
    // Even with the same account name, the new password has to cause a write, and that write must
    // first move the empty store aside.
    g_pNGameConfig->SetGameAccount("alice", "again");
    EXPECT_TRUE(std::filesystem::is_regular_file(store + ".damaged"));
    EXPECT_EQ(std::filesystem::file_size(store + ".damaged"), 0u);
    EXPECT_EQ(Secret("alice"), "again");
}

TEST_F(NGameConfigTest, AShortFileKeepsTheDefaultsPastItsEnd) {
    std::vector<uint8_t> bytes = OldFile{10}.Bytes();
    // Tries each length from 0 to the full 144 bytes. The two version bytes are the least a file
    // needs; whatever is cut off after them is no error.
    for (size_t n = 0; n <= bytes.size(); ++n) {
        NGameConfig c;
        bool ok = c.ReadConfigData(bytes.data(), n);
        ASSERT_EQ(ok, n >= 2) << n;
    }
    NGameConfig c;
    // The number starts at byte 133, so 135 bytes hold its low half. 42 fits in the first byte,
    // and the missing half counts as zero.
    ASSERT_TRUE(c.ReadConfigData(bytes.data(), 135));  // cut inside the resource version
    EXPECT_EQ(c.GetResVersion(), 42);                  // its first two bytes are there
    EXPECT_TRUE(c.GetPushOnOff());
    EXPECT_EQ(c.GetLanguage(), 0);
    // No text field contains a zero byte here, so the reader must end the account itself, after 63
    // of its 64 bytes.
    std::vector<uint8_t> noTerminator(144, 'a');
    noTerminator[0] = 11, noTerminator[1] = 0;
    ASSERT_TRUE(c.ReadConfigData(noTerminator.data(), noTerminator.size()));
    EXPECT_EQ(std::strlen(c.GetGameAccount()), 63u);
}

// Some setters write at once and others only mark the settings as changed, leaving them for the
// next save.
TEST_F(NGameConfigTest, SettersFollowTheirSavePolicies) {
    g_pNGameConfig->Init();
    std::vector<uint8_t> first = File();
    NGameConfig& c = *g_pNGameConfig;

    // With true as its second argument the language waits for a later save; with false, as further
    // down, it is written at once.
    c.SetLanguage(2, true);
    c.SetFXOnOff(false);
    c.SetPushOnOff(false);
    c.SetResVersion(9);
    c.SetBGMOnOff(false);
    c.SetVibrate(false);
    EXPECT_EQ(File(), first);
    // This one saves, and it writes the whole file, so the earlier changes go out with it.
    c.SetAutoPlay(true);
    std::vector<uint8_t> f = File();
    EXPECT_EQ(f[131], 0);
    EXPECT_EQ(f[133], 9);
    EXPECT_EQ(f[137], 0);
    EXPECT_EQ(f[138], 1);
    EXPECT_EQ(f[139], 2);
    EXPECT_FALSE(c.IsChanged());

    c.SetLanguage(4, false);
    EXPECT_EQ(File()[139], 4);
    c.SetNewFacebook(true);
    EXPECT_EQ(File()[143], 1);
    c.SetFXOnOff(true);
    c.SetFirst(false);  // saves what is pending
    EXPECT_EQ(File()[131], 1);
}

TEST_F(NGameConfigTest, AccountsMoveThroughTheCredentialStore) {
    g_pNGameConfig->Init();
    std::vector<uint8_t> before = File();
    // A null account is ignored altogether: neither the password in memory nor the file changes.
    g_pNGameConfig->SetGameAccount(nullptr, "p");
    EXPECT_STREQ(g_pNGameConfig->GetPassword(), "");
    EXPECT_EQ(File(), before);

    g_pNGameConfig->SetGameAccount("bob", "pw-bob");
    EXPECT_EQ(Secret("bob"), "pw-bob");
    EXPECT_FALSE(Contains(File(), "pw-bob"));
    g_pNGameConfig->SetGameAccount("carol", "pw-carol");
    EXPECT_EQ(Secret("bob"), "");  // the replaced account's secret goes
    EXPECT_EQ(Secret("carol"), "pw-carol");
    // An empty password removes the entry for the account.
    g_pNGameConfig->SetGameAccount("carol", "");
    EXPECT_EQ(Secret("carol"), "");

    std::string longName(100, 'n');
    // Both texts are cut to 63 characters. The password must be stored under the cut name, or the
    // restart, which knows only that name, would not find it.
    g_pNGameConfig->SetGameAccount(longName.c_str(), std::string(80, 'p').c_str());
    EXPECT_EQ(std::strlen(g_pNGameConfig->GetGameAccount()), 63u);
    Restart();
    EXPECT_EQ(std::string(g_pNGameConfig->GetPassword()), std::string(63, 'p'));
}

TEST_F(NGameConfigTest, AnAccountCanBeSetAgainFromItsOwnTexts) {
    g_pNGameConfig->Init();
    g_pNGameConfig->SetGameAccount("dave", "pw-1");
    // The argument points into the object's own buffer, so the setter must not clear or overwrite
    // that buffer before it has finished reading the text.
    g_pNGameConfig->SetGameAccount(g_pNGameConfig->GetGameAccount(), "pw-2");
    EXPECT_STREQ(g_pNGameConfig->GetGameAccount(), "dave");
    EXPECT_EQ(Secret("dave"), "pw-2");
    g_pNGameConfig->SetGameAccount(g_pNGameConfig->GetGameAccount(), g_pNGameConfig->GetPassword());
    Restart();
    EXPECT_STREQ(g_pNGameConfig->GetGameAccount(), "dave");
    EXPECT_STREQ(g_pNGameConfig->GetPassword(), "pw-2");
}

// Here the credential store works and only the settings file cannot be replaced, the reverse of
// the blocked store above. The password is already in the store, so its clear copy must be erased
// from the old file.
TEST_F(NGameConfigTest, AFailedRewriteLeavesNoClearPassword) {
    Write(OldFile{9}.Bytes());
    std::filesystem::remove(Path() + ".lock");
    std::filesystem::create_directories(Path() + ".lock");  // the atomic write cannot take its turn
    g_pNGameConfig->Init();
    std::vector<uint8_t> f = File();
    ASSERT_FALSE(f.empty());
    EXPECT_FALSE(Contains(f, "secret"));
    EXPECT_EQ(f[0], 9);  // the old settings stay readable
    EXPECT_EQ(Secret("alice"), "secret");

    // The file is still version 9, now without a password, so this start takes the settings from
    // it and the password from the store.
    Restart();
    EXPECT_STREQ(g_pNGameConfig->GetPassword(), "secret");
    EXPECT_FALSE(g_pNGameConfig->GetPushOnOff());
}

TEST_F(NGameConfigTest, SystemLanguageIsKeptInMemory) {
    struct Case {
        const char* code;
        int language;
    };
    // The host reports the device's country through its general callback (type 2), which runs at the
    // start of the next frame.
    auto report = [](const char* code) {
        // The callback only queues its work, so draining the main queue plays the part of the next
        // frame.
        Java_com_Torvelin_vx_NNative_nativeQuirbosCallback(nullptr, nullptr, 2, code, 0);
        engine::MainQueue::getInstance().drain();
    };
    g_pNGameConfig->Init();
    // The second TW sets the language back to 3, so the null code after it has something to change
    // to 0.
    for (Case c : {Case{"JP", 1}, Case{"CN", 2}, Case{"HK", 2}, Case{"TW", 3}, Case{"KR", 0}, Case{"", 0},
                   Case{"TW", 3}, Case{nullptr, 0}}) {
        report(c.code);
        EXPECT_EQ(g_pNGameConfig->GetLanguage(), c.language) << (c.code ? c.code : "null");
    }
    // JP makes the language 1 in memory, but byte 139 must still be 0: the device's country is not
    // saved by itself.
    report("JP");
    EXPECT_EQ(File()[139], 0);
}

TEST_F(NGameConfigTest, ServerVersionOpensTheUpdateBoxes) {
    RecordingHost host;
    NNative::Install(&host);
    g_pNGameConfig->Init();
    // A server game version of 1.5 opens box 5. Below, 1.0 with resource version 0 opens nothing,
    // and 1.0 with resource version 3 opens box 6.
    g_pNGameConfig->SetServerVersion(1.5f, 0);
    EXPECT_EQ(host.boxes, std::vector<int>{5});
    EXPECT_FLOAT_EQ(g_pNGameConfig->GetServerGameVersion(), 1.5f);

    host.boxes.clear();
    g_pNStage->SetSceneType(eSCENE_TYPE_LOBBY);
    g_pNGameConfig->SetServerVersion(1.0f, 0);
    EXPECT_TRUE(host.boxes.empty());
    g_pNGameConfig->SetServerVersion(1.0f, 3);
    EXPECT_EQ(host.boxes, std::vector<int>{6});
    EXPECT_EQ(g_pNGameConfig->GetServerResVersion(), 3);
}

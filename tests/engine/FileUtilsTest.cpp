/*
 * Checks file reading, atomic writing, locking, mapping and the choice of default folders against
 * real folders on disk, plus the main-thread work queue and reference counting. The file tests
 * share one FileUtils instance, so those that change its search paths or lock time-out reset them
 * at their end. The cross-process tests fork a child that works on the same path as the parent and
 * reports back through its exit status. Expected folder listings include the .lock file that a
 * write leaves beside its target.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/base/FileUtils.h"
#include "engine/base/MainQueue.h"
#include "engine/base/MappedFile.h"
#include "engine/base/Ref.h"
#include "support/TestDirs.h"

using namespace engine;

namespace {
// A folder for the running test that does not exist yet (the test makes it), removed at exit.
std::string tempRoot(const char* name) {
    std::string dir = testsupport::FreshTestDir(std::string("qb_") + name + "_");
    std::filesystem::remove_all(dir);
    // Drops the trailing slash of the helper's path, so callers that want a folder path append
    // their own "/".
    return dir.substr(0, dir.size() - 1);
}
}  // namespace

TEST(FileUtils, FoldersSearchPathsAndAtomicWrites) {
    auto& fu = FileUtils::getInstance();
    // The root does not exist at this point, so the two folder checks below also show that the
    // folders get made on the way.
    fu.setDataRoot(tempRoot("fu"));
    std::string w = fu.getWritablePath(), c = fu.getWritableCachePath();
    EXPECT_TRUE(fu.isDirectoryExist(w));
    EXPECT_TRUE(fu.isDirectoryExist(c));
    EXPECT_NE(w, c);

    std::string dir = w + "a/b/";
    ASSERT_TRUE(fu.createDirectory(dir));
    // The length is passed because the first byte is zero: taken as a C string, this data would be
    // empty.
    ASSERT_TRUE(fu.writeFileAtomic(dir + "x.bin", "\x00\x01\x02", 3));
    EXPECT_EQ(fu.getFileData(dir + "x.bin"), (std::vector<uint8_t>{0, 1, 2}));
    EXPECT_EQ(fu.listFolder(dir), (std::vector<std::string>{"x.bin", "x.bin.lock"}));
    EXPECT_GT(fu.getModificationTime(dir + "x.bin"), 0);

    fu.setSearchPaths({w});
    fu.addSearchPath(dir, true);
    // Only the added folder holds x.bin, so the lookup has to go on past a search path without the
    // file; a name found nowhere gives an empty string.
    EXPECT_EQ(fu.fullPathForFilename("x.bin"), dir + "x.bin");
    EXPECT_EQ(fu.fullPathForFilename("missing.bin"), "");

    EXPECT_TRUE(fu.removeFile(dir + "x.bin"));
    EXPECT_FALSE(fu.isFileExist(dir + "x.bin"));
    EXPECT_EQ(fu.getModificationTime(dir + "x.bin"), 0);
    // Starts with a byte in it, so the check below shows that a failed read empties the buffer
    // instead of leaving old data.
    std::vector<uint8_t> data{9};
    EXPECT_FALSE(fu.getFileData(dir + "x.bin", data));
    EXPECT_TRUE(data.empty());
    // The instance outlives this test, and paths left here would take part in later lookups.
    fu.setSearchPaths({});
}

TEST(FileUtils, ReadsWholeFilesOfAnySizeIntoEitherBuffer) {
    auto& fu = FileUtils::getInstance();
    std::string dir = tempRoot("read") + "/";
    ASSERT_TRUE(fu.createDirectory(dir));
    // Empty, one byte, exactly 65536, one more than that, and 196615, which is three such blocks
    // and 7 bytes: a read in blocks has to get both the full and the partial last block right.
    for (size_t size : {size_t(0), size_t(1), size_t(65536), size_t(65537), size_t(3 * 65536 + 7)}) {
        std::vector<uint8_t> bytes(size);
        // Mixing in the size makes files start differently: byte 0 is 1 for size 65537 and 7 for
        // size 196615, so one file's bytes do not pass for another's.
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + size);
        std::string path = dir + std::to_string(size) + ".bin";
        ASSERT_TRUE(fu.writeFileAtomic(path, bytes.data(), bytes.size()));
        std::vector<uint8_t> out{1, 2, 3};  // stale contents are replaced
        EXPECT_TRUE(fu.getFileData(path, out)) << size;
        EXPECT_EQ(out, bytes) << size;
        FileUtils::FileData data;
        // An empty file is a success with size 0, not a failure; the comparison below then has
        // nothing to compare.
        ASSERT_TRUE(fu.getFileData(path, data)) << size;
        ASSERT_EQ(data.size, size);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), data.bytes.get())) << size;
    }
    // A file whose size is not known up front is read to its end.
    std::vector<uint8_t> status;
    EXPECT_TRUE(fu.getFileData("/proc/self/status", status));
    EXPECT_NE(std::string(status.begin(), status.end()).find("Name:"), std::string::npos);
    // The same bytes mapped, and read when the file is under the size given; what cannot be mapped
    // (missing, empty, a folder) is left for a read.
    for (size_t readBelow : {size_t{0}, size_t{65537}, size_t{65538}}) {
        SCOPED_TRACE(readBelow);
        // The file has 65537 bytes. Bounds 0 and 65537 do not put it under the limit, so it is
        // mapped; 65538 does by one byte, so it is read. The checks below must hold either way.
        MappedFile mapped(dir + "65537.bin", readBelow);
        ASSERT_TRUE(mapped.isOpen());
        ASSERT_EQ(mapped.size(), 65537u);
        // The last byte, just past a 65536 boundary. Its value is (65536 * 131 + 65537) mod 256 =
        // 1.
        EXPECT_EQ(mapped.data()[65536], static_cast<uint8_t>(65536 * 131 + 65537));
        MappedFile moved = std::move(mapped);
        // Looking at the moved-from object is intended: a move has to leave it closed, or two
        // objects would own the same bytes.
        EXPECT_FALSE(mapped.isOpen());
        ASSERT_EQ(moved.size(), 65537u);
        EXPECT_EQ(moved.data()[0], static_cast<uint8_t>(65537));
        // Move assignment back into the emptied object; the contents must survive both moves.
        mapped = std::move(moved);
        EXPECT_EQ(mapped.data()[65536], static_cast<uint8_t>(65536 * 131 + 65537));
        // The empty file stays closed on the read route too: at bounds 65537 and 65538 it is under
        // the limit and would be read.
        for (const std::string& path : {dir + "0.bin", dir + "missing.bin", dir})
            EXPECT_FALSE(MappedFile(path, readBelow).isOpen()) << path;
    }
    FileUtils::FileData none;
    EXPECT_FALSE(fu.getFileData(dir, none));
    EXPECT_FALSE(fu.getFileData(dir + "missing.bin", none));
    EXPECT_EQ(none.size, 0u);
}

// Takes rights away from nested folders, then expects one call on the root to give the owner all
// of them back at each level. Res/a/b lies below a folder that is itself restricted, so fixing
// only the top is not enough.
TEST(FileUtils, FolderAttributesReachEveryFolderBelow) {
    auto& fu = FileUtils::getInstance();
    namespace fs = std::filesystem;
    std::string root = tempRoot("attr") + "/";
    ASSERT_TRUE(fu.createDirectory(root + "Res/a/b"));
    ASSERT_TRUE(fu.writeFileAtomic(root + "Res/a/f.bin", "x", 1, 0600));
    // A folder the owner can neither list nor write, below one it cannot write.
    fs::permissions(root + "Res/a/b", fs::perms::owner_read, fs::perm_options::replace);
    fs::permissions(root + "Res/a", fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);

    EXPECT_TRUE(fu.applyFolderAttributes(root));
    for (const char* dir : {"", "Res", "Res/a", "Res/a/b"}) {
        auto perms = fs::status(root + dir).permissions();
        // Masked with the owner's bits: what group and others may do is not checked here.
        EXPECT_EQ(perms & fs::perms::owner_all, fs::perms::owner_all) << dir;
    }
    // Files keep their own mode.
    EXPECT_EQ(fs::status(root + "Res/a/f.bin").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // A plain file or a missing path as the root is reported as a failure, not as a folder with
    // nothing to do.
    EXPECT_FALSE(fu.applyFolderAttributes(root + "Res/a/f.bin"));
    EXPECT_FALSE(fu.applyFolderAttributes(root + "missing"));
    fs::remove_all(root);
}

// The counter needs no lock: post only stores the closures, and they run later in drain on this
// thread, after the poster has been joined.
TEST(MainQueue, WorkPostedFromAnotherThreadRunsOnDrain) {
    auto& q = MainQueue::getInstance();
    // The queue is shared by the whole process, so work left by an earlier test must not run in
    // this drain.
    q.clear();
    int ran = 0;
    std::thread t([&] {
        for (int i = 0; i < 100; ++i) q.post([&] { ++ran; });
    });
    t.join();
    EXPECT_EQ(ran, 0);
    q.drain();
    EXPECT_EQ(ran, 100);
}

// Count by count: new gives 1, autorelease puts one release off until the pool is cleared, and
// retain makes 2. Clearing the pool brings it to 1, and the last release deletes the object.
TEST(Ref, AutoreleasePoolReleasesAtDrain) {
    struct Probe : Ref {
        // The flag lives in the test, outside the object, so it can still be read after the object
        // is deleted.
        bool* dead;
        explicit Probe(bool* d) : dead(d) {}
        ~Probe() override { *dead = true; }
    };
    bool dead = false;
    auto* p = new Probe(&dead);
    p->autorelease();
    p->retain();
    EXPECT_EQ(p->getReferenceCount(), 2u);
    AutoreleasePool::getInstance().clear();
    EXPECT_FALSE(dead);
    EXPECT_EQ(p->getReferenceCount(), 1u);
    p->release();
    EXPECT_TRUE(dead);
}

TEST(FileUtils, AtomicWritesNeverFollowWhatIsPlantedAtTheTemporaryName) {
    namespace fs = std::filesystem;
    auto& fu = FileUtils::getInstance();
    std::string dir = tempRoot("plant") + "/";
    ASSERT_TRUE(fu.createDirectory(dir));
    std::string victim = dir + "victim";
    ASSERT_TRUE(fu.writeFileAtomic(victim, "keep", 4));
    // A writer that opened this plain temporary name would follow the link and overwrite the
    // victim.
    fs::create_symlink(victim, dir + "a.cfg.tmp");
    // Opening a FIFO for writing normally waits for a reader, and none ever comes here.
    ASSERT_EQ(::mkfifo((dir + "b.cfg.tmp-0123456789abcdef").c_str(), 0600), 0);
    std::ofstream(dir + "b.cfg.tmp-left-by-a-killed-writer") << "half";

    EXPECT_TRUE(fu.writeFileAtomic(dir + "a.cfg", "new", 3, 0600));
    EXPECT_TRUE(fu.writeFileAtomic(dir + "b.cfg", "new", 3));  // a FIFO does not block the write
    EXPECT_EQ(fu.getFileData(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    for (const char* name : {"a.cfg", "b.cfg"}) {
        // symlink_status does not follow links, so the name itself must be a regular file, not a
        // link or FIFO moved into place.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir + name))) << name;
        EXPECT_EQ(fu.getFileData(dir + name), (std::vector<uint8_t>{'n', 'e', 'w'})) << name;
    }
    EXPECT_EQ(fs::status(dir + "a.cfg").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // What was left at temporary names is gone; a planted lock link stops the write.
    EXPECT_EQ(fu.listFolder(dir), (std::vector<std::string>{"a.cfg", "a.cfg.lock", "b.cfg", "b.cfg.lock",
                                                            "victim", "victim.lock"}));
    // The link sits at the lock's name this time. The write must fail rather than open the victim
    // through it.
    fs::create_symlink(victim, dir + "c.cfg.lock");
    EXPECT_FALSE(fu.writeFileAtomic(dir + "c.cfg", "new", 3));
    EXPECT_EQ(fu.getFileData(victim), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
}

// Two processes saving one file: each read sees one writer's whole file, never a torn or missing one.
TEST(FileUtils, TwoWritersInTwoProcessesNeverTearTheFile) {
    auto& fu = FileUtils::getInstance();
    // Turns on the lock, not its time-out, are what this shows: a loaded machine may stall a writer long.
    const double timeout = fu.getLockTimeout();
    fu.setLockTimeout(60);
    std::string dir = tempRoot("writers") + "/";
    ASSERT_TRUE(fu.createDirectory(dir));
    const std::string path = dir + "shared.cfg";
    // The lengths differ as well as the letters. If the 4000-byte text were written over the
    // 6000-byte one in place, 2000 b's would remain at the end and match neither.
    const std::string a(4000, 'a'), b(6000, 'b');
    // The file exists before the fork, so a reader that finds it missing or empty gets a text that
    // equals neither and counts as torn.
    ASSERT_TRUE(fu.writeFileAtomic(path, a.data(), a.size()));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child only counts, and reports through its exit status: a failed expectation in its
        // copy of the process would not reach the parent's results. _exit also skips the exit
        // handlers inherited from the parent.
        int failed = 0;
        for (int i = 0; i < 1000; ++i) failed += fu.writeFileAtomic(path, b.data(), b.size()) ? 0 : 1;
        ::_exit(failed == 0 ? 0 : 1);
    }
    int torn = 0, failedWrites = 0;
    for (int i = 0; i < 1000; ++i) {
        failedWrites += fu.writeFileAtomic(path, a.data(), a.size()) ? 0 : 1;
        std::vector<uint8_t> got = fu.getFileData(path);
        std::string text(got.begin(), got.end());
        if (text != a && text != b) ++torn;
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Put back before the expectations, since later tests use the same instance.
    fu.setLockTimeout(timeout);
    EXPECT_EQ(failedWrites, 0);
    EXPECT_EQ(torn, 0);
    // After 2001 writes no temporary file may be left, only the target and its lock.
    EXPECT_EQ(fu.listFolder(dir), (std::vector<std::string>{"shared.cfg", "shared.cfg.lock"}));
}

// A lock held by a process that was stopped: the save gives up after the time-out instead of waiting for
// ever, and the file is as it was; once the holder goes the next save writes.
TEST(FileUtils, ASaveGivesUpOnALockHeldByAStoppedProcess) {
    auto& fu = FileUtils::getInstance();
    std::string dir = tempRoot("stopped") + "/";
    ASSERT_TRUE(fu.createDirectory(dir));
    const std::string path = dir + "GameConfig.cfg";
    ASSERT_TRUE(fu.writeFileAtomic(path, "old", 3));
    // The child writes one byte once it holds the lock. Without this signal the parent could save
    // before the lock is taken, and the save would succeed.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // Opened without O_CREAT: the first save has already made the lock file.
        int fd = ::open((path + ".lock").c_str(), O_RDWR);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        (void)!::write(ready[1], "x", 1);
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    char c = 0;
    // Blocks until the holder has the lock.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_FALSE(fu.writeFileAtomic(path, "new", 3));
    // The callback must not run without the lock. It asks for removal, so a run would also show as
    // a missing file.
    bool changed = false;
    EXPECT_FALSE(fu.updateFileAtomic(path, [&](const std::vector<uint8_t>*, std::string&) {
        changed = true;
        return FileUtils::Update::Remove;
    }));
    EXPECT_FALSE(changed);
    EXPECT_EQ(fu.getFileData(path), (std::vector<uint8_t>{'o', 'l', 'd'}));
    ::kill(holder, SIGKILL);
    int status = 0;
    // Once the holder is reaped, its descriptors are closed and its flock is gone with them, so
    // the next save finds the lock free.
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_TRUE(fu.writeFileAtomic(path, "new", 3));
    EXPECT_EQ(fu.getFileData(path), (std::vector<uint8_t>{'n', 'e', 'w'}));
}

// Two processes each adding their own lines to one file through read-change-write: none is lost.
TEST(FileUtils, UpdatesInTwoProcessesKeepEachOthersChanges) {
    auto& fu = FileUtils::getInstance();
    const double timeout = fu.getLockTimeout();
    fu.setLockTimeout(60);
    std::string dir = tempRoot("updates") + "/";
    ASSERT_TRUE(fu.createDirectory(dir));
    const std::string path = dir + "list.txt";
    // One locked round of read, change and write. Both processes call it, so an update that read
    // the file outside the lock would drop lines the other had just added.
    auto add = [&](const std::string& line) {
        return fu.updateFileAtomic(
            path,
            [&](const std::vector<uint8_t>* current, std::string& next) {
                // current is null until the first update has made the file; the text then starts
                // with the new line alone.
                if (current) next.assign(current->begin(), current->end());
                next += line + "\n";
                return FileUtils::Update::Write;
            },
            0600);
    };
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failed = 0;
        for (int i = 0; i < 300; ++i) failed += add("child " + std::to_string(i)) ? 0 : 1;
        ::_exit(failed == 0 ? 0 : 1);
    }
    int failed = 0;
    for (int i = 0; i < 300; ++i) failed += add("parent " + std::to_string(i)) ? 0 : 1;
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    fu.setLockTimeout(timeout);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(failed, 0);
    std::vector<uint8_t> got = fu.getFileData(path);
    // 300 lines from each process, each ending in one newline: a lost update would leave fewer
    // than 600.
    EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 600);
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Remove takes the file away; Keep leaves it alone.
    EXPECT_TRUE(fu.updateFileAtomic(
        path, [](const std::vector<uint8_t>*, std::string&) { return FileUtils::Update::Keep; }));
    // Keep returns true as well: the result says that the update went through, not that something
    // was written.
    EXPECT_TRUE(fu.isFileExist(path));
    EXPECT_TRUE(fu.updateFileAtomic(
        path, [](const std::vector<uint8_t>*, std::string&) { return FileUtils::Update::Remove; }));
    EXPECT_FALSE(fu.isFileExist(path));
}

// The first copy goes to ".damaged". The second finds that name taken and goes to ".damaged-2", so
// the earlier copy keeps its contents. The file is moved, not copied, and the new name is
// returned.
TEST(FileUtils, ADamagedFileIsKeptAsideNeverOverAnEarlierCopy) {
    auto& fu = FileUtils::getInstance();
    std::string dir = tempRoot("aside") + "/";
    ASSERT_TRUE(fu.createDirectory(dir));
    const std::string path = dir + "state.json";
    std::ofstream(path) << "first";
    EXPECT_EQ(fu.keepAside(path), path + ".damaged");
    std::ofstream(path) << "second";
    EXPECT_EQ(fu.keepAside(path), path + ".damaged-2");
    EXPECT_FALSE(fu.isFileExist(path));
    EXPECT_EQ(fu.getFileData(path + ".damaged"), (std::vector<uint8_t>{'f', 'i', 'r', 's', 't'}));
    EXPECT_EQ(fu.getFileData(path + ".damaged-2").size(), 6u);
    // With nothing to move, the returned name is empty.
    EXPECT_EQ(fu.keepAside(dir + "missing"), "");
}

TEST(FileUtils, WithoutHomeTheDataFolderIsTheUsersOwn) {
    namespace fs = std::filesystem;
    // The password database's home stands in for HOME.
    std::string saved[3];
    const char* names[3] = {"HOME", "QB_DATA_DIR", "XDG_DATA_HOME"};
    for (int i = 0; i < 3; ++i) {
        if (const char* v = std::getenv(names[i])) saved[i] = v;
        ::unsetenv(names[i]);
    }
    struct passwd* pw = ::getpwuid(::getuid());
    // Taken while the three variables are unset; they are restored right after, before any check
    // can end the test.
    std::string root = FileUtils::defaultDataRoot();
    for (int i = 0; i < 3; ++i)
        if (!saved[i].empty()) ::setenv(names[i], saved[i].c_str(), 1);
    // Checked only where the account has a home that is a real folder other than "/".
    if (pw && pw->pw_dir && fs::is_directory(pw->pw_dir) && std::string(pw->pw_dir) != "/") {
        // The slash is added only when it is missing, so "/home/u" and "/home/u/" give the same
        // result.
        EXPECT_EQ(root, std::string(pw->pw_dir) + (std::string(pw->pw_dir).back() == '/' ? "" : "/") +
                            ".local/share/quirbos/");
    }

    // With no home at all: a 0700 folder of this user under the temporary folder, never one planted there.
    std::string tmp = tempRoot("priv");
    ASSERT_TRUE(FileUtils::getInstance().createDirectory(tmp));
    // The user id is part of the name, so users who share a temporary folder do not meet at the
    // same one.
    std::string mine = tmp + "/quirbos-" + std::to_string(::getuid()) + "/";
    EXPECT_EQ(FileUtils::privateTempRoot(tmp), mine);
    EXPECT_EQ(fs::status(mine).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(FileUtils::privateTempRoot(tmp), mine);  // found again on the next start

    // A way to occupy the expected name before the call. Each must make privateTempRoot return
    // another folder.
    struct Planted {
        const char* what;
        std::function<void(const std::string&)> plant;
    };
    std::vector<Planted> planted = {
        {"a link", [&](const std::string& p) { fs::create_symlink(tmp, p); }},
        {"an open folder", [](const std::string& p) { ::mkdir(p.c_str(), 0777), ::chmod(p.c_str(), 0777); }},
        {"a file", [](const std::string& p) { FileUtils::getInstance().writeFileAtomic(p, "x", 1); }},
    };
    // Giving a folder to another user needs root, so this case is added only then.
    if (::getuid() == 0)
        planted.push_back({"someone else's folder", [](const std::string& p) {
                               ::mkdir(p.c_str(), 0700);
                               EXPECT_EQ(::chown(p.c_str(), 1, 1), 0);
                           }});
    // Without the trailing slash, so that a link or a file can be made at the name itself.
    const std::string mineDir = mine.substr(0, mine.size() - 1);
    for (const Planted& c : planted) {
        // Clears the previous case. For the link this removes the link itself, not the folder it
        // points to.
        fs::remove_all(mineDir);
        c.plant(mineDir);
        std::string got = FileUtils::privateTempRoot(tmp);
        ASSERT_FALSE(got.empty()) << c.what;
        EXPECT_NE(got, mine) << c.what;
        struct stat st {};
        ASSERT_EQ(::lstat(got.c_str(), &st), 0) << c.what;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << c.what;
        EXPECT_EQ(st.st_uid, ::getuid()) << c.what;
        // No bit for group or others may be set on the folder used instead.
        EXPECT_EQ(st.st_mode & 077, 0u) << c.what;
        fs::remove_all(got);
    }
    fs::remove_all(mineDir);
}

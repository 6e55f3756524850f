#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "engine/base/FileUtils.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Ref.h"
#include "support/TestDirs.h"

using namespace engine;

namespace {
// A folder for the running test that does not exist yet (the test makes it), removed at exit.
std::string tempRoot(const char* name) {
    std::string dir = testsupport::FreshTestDir(std::string("qb_") + name + "_");
    std::filesystem::remove_all(dir);
    return dir.substr(0, dir.size() - 1);
}
}  // namespace

TEST(FileUtils, FoldersSearchPathsAndAtomicWrites) {
    auto& fu = FileUtils::getInstance();
    fu.setDataRoot(tempRoot("fu"));
    std::string w = fu.getWritablePath(), c = fu.getWritableCachePath();
    EXPECT_TRUE(fu.isDirectoryExist(w));
    EXPECT_TRUE(fu.isDirectoryExist(c));
    EXPECT_NE(w, c);

    std::string dir = w + "a/b/";
    ASSERT_TRUE(fu.createDirectory(dir));
    ASSERT_TRUE(fu.writeFileAtomic(dir + "x.bin", "\x00\x01\x02", 3));
    EXPECT_EQ(fu.getFileData(dir + "x.bin"), (std::vector<uint8_t>{0, 1, 2}));
    EXPECT_FALSE(fu.isFileExist(dir + "x.bin.tmp"));
    EXPECT_EQ(fu.listFolder(dir), std::vector<std::string>{"x.bin"});
    EXPECT_GT(fu.getModificationTime(dir + "x.bin"), 0);

    fu.setSearchPaths({w});
    fu.addSearchPath(dir, true);
    EXPECT_EQ(fu.fullPathForFilename("x.bin"), dir + "x.bin");
    EXPECT_EQ(fu.fullPathForFilename("missing.bin"), "");

    EXPECT_TRUE(fu.removeFile(dir + "x.bin"));
    EXPECT_FALSE(fu.isFileExist(dir + "x.bin"));
    EXPECT_EQ(fu.getModificationTime(dir + "x.bin"), 0);
    std::vector<uint8_t> data{9};
    EXPECT_FALSE(fu.getFileData(dir + "x.bin", data));
    EXPECT_TRUE(data.empty());
    fu.setSearchPaths({});
}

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
        EXPECT_EQ(perms & fs::perms::owner_all, fs::perms::owner_all) << dir;
    }
    // Files keep their own mode.
    EXPECT_EQ(fs::status(root + "Res/a/f.bin").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fu.applyFolderAttributes(root + "Res/a/f.bin"));
    EXPECT_FALSE(fu.applyFolderAttributes(root + "missing"));
    fs::remove_all(root);
}

TEST(MainQueue, WorkPostedFromAnotherThreadRunsOnDrain) {
    auto& q = MainQueue::getInstance();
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

TEST(Ref, AutoreleasePoolReleasesAtDrain) {
    struct Probe : Ref {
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

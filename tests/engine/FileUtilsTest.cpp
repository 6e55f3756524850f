#include <gtest/gtest.h>

#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/MainQueue.h"
#include "engine/Ref.h"

#include <thread>

using namespace engine;

namespace {
std::string tempRoot(const char* name) {
    auto p = std::filesystem::temp_directory_path() / ("qb_test_" + std::string(name) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    return p.string();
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

/*
 * Lets a test write a table file and then load it by its bare name. SetUp points the shared
 * FileUtils at a temporary root and its res folder, the same folder that Put and PutBytes write
 * to. Files, settings and tables are process-wide state, so SetUp resets them, and TearDown
 * empties the tables and search paths before it deletes the folder.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/FileUtils.h"
#include "foundation/NTbl.h"
#include "model/NGameConfig.h"
#include "support/PackedField.h"
#include "support/TestDirs.h"
#include "tools/lib/TableWriter.h"


// A fresh data root and resource folder per test, empty tables and default settings.
class TblTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Root = testsupport::FreshTestDir("qb_");
        std::filesystem::create_directories(m_Root + "res");
        auto& fu = engine::FileUtils::getInstance();
        fu.setDataRoot(m_Root);
        fu.setSearchPaths({m_Root + "res/"});
        NGameConfig::ResetInstance();
        NTblClearAll();
    }
    void TearDown() override {
        NTblClearAll();
        engine::FileUtils::getInstance().setSearchPaths({});
        std::filesystem::remove_all(m_Root);
    }

    std::string Res(const std::string& name) const { return m_Root + "res/" + name; }
    std::string Cache(const std::string& name) const {
        return engine::FileUtils::getInstance().getWritableCachePath() + name;
    }
    bool Exists(const std::string& path) const { return std::filesystem::exists(path); }
    void Put(const std::string& name, const tblw::TableWriter& w, bool scrambled = true) {
        // A failed ASSERT leaves only this helper; the calling test continues, so a later load may
        // fail as a consequence.
        ASSERT_TRUE(w.Write(Res(name), scrambled));
    }
    void PutBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::FILE* f = std::fopen(Res(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    void SetLanguage(int language) { g_pNGameConfig->SetLanguage(language, true); }

    std::string m_Root;
};

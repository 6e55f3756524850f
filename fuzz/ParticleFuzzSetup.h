#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "tools/lib/NsprWriter.h"
#include "tools/lib/ParticleWriter.h"

// A folder with one sheet ("s.nspr") and one particle file ("s.spar"), so that inputs naming them reach
// past the sheet load and into a group's later entries.
inline void SetUpParticleFolder(const char* tag) {
    std::string dir = std::filesystem::temp_directory_path().string() + "/qb_fuzz_" + tag + "_" +
                      std::to_string(getpid()) + "/";
    std::filesystem::create_directories(dir);
    if (chdir(dir.c_str()) != 0) std::abort();
    std::vector<uint8_t> px(8 * 8 * 4, 255);
    if (!engine::Image::writePNG(dir + "s.png", px.data(), 8, 8)) std::abort();
    testsupport::NsprSheet sheet;
    sheet.image = "s.png";
    sheet.sprites.resize(1);
    sheet.sprites[0].w = sheet.sprites[0].h = 8;
    if (!testsupport::WriteNsprFile(dir + "s.nspr", sheet)) std::abort();
    testsupport::SparFile spar;
    spar.sheet = "s.nspr";
    if (!testsupport::WriteSparFile(dir + "s.spar", spar)) std::abort();
    engine::FileUtils::getInstance().setSearchPaths({dir});
    engine::Director::getInstance();
}

/*
 * Holds the values of one particle system and of a group of systems, with functions that turn
 * either into file bytes or write them to a path. A default-built SparFile is already a complete
 * version 5 gravity system, so a caller sets just the fields it cares about. A group refers to its
 * systems by text and does not contain their values.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// One particle system as its ".spar" file holds it. Fields a version does not carry are not written.
struct SparFile {
    int16_t version = 5;
    std::string sheet;
    int32_t sprite = 0;
    uint32_t total = 50;
    float life = 1, lifeVar = 0;
    int16_t startWidth = 16, startWidthVar = 0, endWidth = 8, endWidthVar = 0;
    int16_t startHeight = 16, startHeightVar = 0, endHeight = 8, endHeightVar = 0;
    int16_t angle = 90, angleVar = 30;
    int32_t startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    int8_t mode = 0;  // 0 gravity, else radius
    float duration = 0.5f;
    int8_t positionType = 0;  // version 3+
    // gravity mode
    int32_t speed = 100, speedVar = 20, gravityX = 0, gravityY = 0;
    int32_t radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    int8_t rotationIsDir = 0, noReverseAccel = 0;  // version 5+
    // radius mode
    int32_t startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
    int32_t rotatePerSecond = 0, rotatePerSecondVar = 0;
    int32_t radiusExtra = 0;  // version 5+
    float sourceX = 0, sourceY = 0, posVarX = 0, posVarY = 0;
    // Each colour and each variation is exactly four bytes, and the writer copies that many from
    // the start of each array.
    uint8_t startColour[4] = {255, 255, 255, 255};
    uint8_t startColourVar[4] = {0, 0, 0, 0};
    uint8_t endColour[4] = {255, 255, 255, 0};
    uint8_t endColourVar[4] = {0, 0, 0, 0};
    int32_t blendSrc = 4, blendDst = 1;
    int32_t outX = 0, outY = 0;  // version 4+
};

struct SgparEntry {
    float x = 0, y = 0;
    std::string spar;
};

// Unlike in SparFile, the version here is written but decides nothing about which fields follow.
struct SgparFile {
    uint16_t version = 1;
    std::vector<SgparEntry> entries;
};

std::vector<uint8_t> WriteSpar(const SparFile& file);
bool WriteSparFile(const std::string& path, const SparFile& file);
std::vector<uint8_t> WriteSgpar(const SgparFile& file);
bool WriteSgparFile(const std::string& path, const SgparFile& file);

}  // namespace testsupport

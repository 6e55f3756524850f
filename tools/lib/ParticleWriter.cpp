/*
 * Writes two kinds of particle file: a single system, and a group that places named systems at
 * positions. WriteSpar emits its fields in one fixed order, where the version adds fields and the
 * mode chooses one of two blocks. WriteSgpar writes a version, a count and the entries.
 */
#include "tools/lib/ParticleWriter.h"

#include "tools/lib/ByteWriter.h"

namespace testsupport {

std::vector<uint8_t> WriteSpar(const SparFile& f) {
    std::vector<uint8_t> out;
    Put<int16_t>(out, f.version);
    PutText16(out, f.sheet);
    Put<int32_t>(out, f.sprite);
    Put<uint32_t>(out, f.total);
    Put<float>(out, f.life);
    Put<float>(out, f.lifeVar);
    // A braced list in a range-for needs one element type, so a field changed from int16_t in the
    // struct stops this from compiling.
    for (int16_t v : {f.startWidth, f.startWidthVar, f.endWidth, f.endWidthVar, f.startHeight,
                      f.startHeightVar, f.endHeight, f.endHeightVar, f.angle, f.angleVar})
        Put<int16_t>(out, v);
    for (int32_t v : {f.startSpin, f.startSpinVar, f.endSpin, f.endSpinVar}) Put<int32_t>(out, v);
    Put<int8_t>(out, f.mode);
    Put<float>(out, f.duration);
    if (f.version >= 3) Put<int8_t>(out, f.positionType);
    // Only the chosen mode's block is written, and the two differ in length: at version 5 gravity
    // takes 8 * 4 + 2 = 34 bytes and radius 6 * 4 + 4 = 28.
    if (f.mode == 0) {
        for (int32_t v : {f.speed, f.speedVar, f.gravityX, f.gravityY, f.radialAccel, f.radialAccelVar,
                          f.tangentialAccel, f.tangentialAccelVar})
            Put<int32_t>(out, v);
        if (f.version >= 5) {
            Put<int8_t>(out, f.rotationIsDir);
            Put<int8_t>(out, f.noReverseAccel);
        }
    } else {
        for (int32_t v : {f.startRadius, f.startRadiusVar, f.endRadius, f.endRadiusVar, f.rotatePerSecond,
                          f.rotatePerSecondVar})
            Put<int32_t>(out, v);
        if (f.version >= 5) Put<int32_t>(out, f.radiusExtra);
    }
    for (float v : {f.sourceX, f.sourceY, f.posVarX, f.posVarY}) Put<float>(out, v);
    // The arrays become plain pointers in this list and lose their length, hence the fixed 4
    // below.
    for (const uint8_t* c : {f.startColour, f.startColourVar, f.endColour, f.endColourVar})
        out.insert(out.end(), c, c + 4);
    Put<int32_t>(out, f.blendSrc);
    Put<int32_t>(out, f.blendDst);
    if (f.version >= 4) {
        Put<int32_t>(out, f.outX);
        Put<int32_t>(out, f.outY);
    }
    return out;
}

bool WriteSparFile(const std::string& path, const SparFile& file) {
    return WriteBytesFile(path, WriteSpar(file));
}

std::vector<uint8_t> WriteSgpar(const SgparFile& f) {
    std::vector<uint8_t> out;
    Put<uint16_t>(out, f.version);
    // The count is a single byte, so a group holds up to 255 entries.
    Put<uint8_t>(out, static_cast<uint8_t>(f.entries.size()));
    for (const SgparEntry& e : f.entries) {
        Put<float>(out, e.x);
        Put<float>(out, e.y);
        PutText16(out, e.spar);
    }
    return out;
}

bool WriteSgparFile(const std::string& path, const SgparFile& file) {
    return WriteBytesFile(path, WriteSgpar(file));
}

}  // namespace testsupport

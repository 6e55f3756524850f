/*
 * Plain structs that describe an animation file in memory, nested as file, motions, layers and
 * keys, with events beside the layers, for WriteNani() to turn into bytes.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct NaniKey {
    // Field types set the written widths; field order here does not set the written order.
    int16_t sheet = 0;
    int32_t sprite = 0;
    int32_t frame = 0;
    int32_t duration = 0;
    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    float anchorX = 0, anchorY = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    int16_t blend = 0;
};

struct NaniLayer {
    std::string name;
    // Written after all layers of the motion, apart from the layer's own keys.
    int16_t parent = -1;
    std::vector<NaniKey> keys;
};

// kind: 0 control (value 0 loop, 1 jump, 2 change motion, 3 hold, 4 end), 1 sound, 2 collision, 4 trigger.
struct NaniEvent {
    int32_t frame = 0;
    int32_t kind = 0;
    int32_t value = 0;
    int32_t target = 0;
    std::string name;  // written only from version 2
};

struct NaniMotion {
    std::string name;
    int32_t value = 0;
    std::vector<NaniLayer> layers;
    std::vector<NaniEvent> events;
};

struct NaniFile {
    // Any version from 2 up adds event names to the image.
    int32_t version = 2;
    std::vector<std::string> sheets;
    std::vector<NaniMotion> motions;
};

// Shorthands for the events.
NaniEvent NaniLoop(int frame);
NaniEvent NaniJump(int frame, int target);
NaniEvent NaniChange(int frame, int motion);
NaniEvent NaniHold(int frame);
NaniEvent NaniEnd(int frame);
NaniEvent NaniSound(int frame, int value);
NaniEvent NaniCollision(int frame, int value);
NaniEvent NaniTrigger(int frame, int value);

// The ".nani" file image.
std::vector<uint8_t> WriteNani(const NaniFile& file);
// Returns whatever the byte writer reports for the path.
bool WriteNaniFile(const std::string& path, const NaniFile& file);

}  // namespace testsupport

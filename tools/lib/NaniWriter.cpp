/*
 * Turns a NaniFile into its byte image by walking sheets, motions, layers, keys and events in a
 * fixed order. Lists are preceded by a 16-bit count and names by an 8-bit length, so the order and
 * width of the writes are the format itself. The shorthand functions build events by filling in
 * the kind and value codes.
 */
#include "tools/lib/NaniWriter.h"

#include "tools/lib/ByteWriter.h"

namespace testsupport {

namespace {

// The length is a single byte, so a name of 300 bytes is written as its first 255.
void PutName8(std::vector<uint8_t>& out, const std::string& name) {
    size_t n = name.size() > 255 ? 255 : name.size();
    Put<uint8_t>(out, static_cast<uint8_t>(n));
    out.insert(out.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n));
}

NaniEvent Event(int frame, int kind, int value, int target) {
    NaniEvent e;
    e.frame = frame, e.kind = kind, e.value = value, e.target = target;
    return e;
}

}  // namespace

NaniEvent NaniLoop(int frame) {
    return Event(frame, 0, 0, 0);
}
// The target field carries the argument here and in NaniChange(), because value already holds the
// control code.
NaniEvent NaniJump(int frame, int target) {
    return Event(frame, 0, 1, target);
}
NaniEvent NaniChange(int frame, int motion) {
    return Event(frame, 0, 2, motion);
}
NaniEvent NaniHold(int frame) {
    return Event(frame, 0, 3, 0);
}
NaniEvent NaniEnd(int frame) {
    return Event(frame, 0, 4, 0);
}
NaniEvent NaniSound(int frame, int value) {
    return Event(frame, 1, value, 0);
}
NaniEvent NaniCollision(int frame, int value) {
    return Event(frame, 2, value, 0);
}
NaniEvent NaniTrigger(int frame, int value) {
    return Event(frame, 4, value, 0);
}

std::vector<uint8_t> WriteNani(const NaniFile& file) {
    std::vector<uint8_t> out;
    Put<int32_t>(out, file.version);
    // The counts have 16 bits, so a list may hold at most 65535 entries.
    Put<uint16_t>(out, static_cast<uint16_t>(file.sheets.size()));
    for (const std::string& s : file.sheets) PutName8(out, s);
    Put<uint16_t>(out, static_cast<uint16_t>(file.motions.size()));
    for (const NaniMotion& m : file.motions) {
        PutName8(out, m.name);
        Put<int32_t>(out, m.value);
        Put<uint16_t>(out, static_cast<uint16_t>(m.layers.size()));
        for (const NaniLayer& l : m.layers) {
            PutName8(out, l.name);
            Put<uint16_t>(out, static_cast<uint16_t>(l.keys.size()));
            for (const NaniKey& k : l.keys) {
                // Put takes its type from the field here, so changing a field's type in NaniKey
                // changes the layout.
                Put(out, k.sheet);
                Put(out, k.sprite);
                Put(out, k.frame);
                Put<int32_t>(out, 0);
                Put(out, k.duration);
                Put<int32_t>(out, 0);
                Put(out, k.x);
                Put(out, k.y);
                Put(out, k.scaleX);
                Put(out, k.scaleY);
                Put(out, k.rotation);
                Put(out, k.anchorX);
                Put(out, k.anchorY);
                Put(out, k.r);
                Put(out, k.g);
                Put(out, k.b);
                Put(out, k.a);
                Put(out, k.blend);
            }
        }
        // Parents come in a run of their own after the keys of all layers, in layer order, with no
        // count before them.
        for (const NaniLayer& l : m.layers) Put<int16_t>(out, l.parent);
        Put<uint16_t>(out, static_cast<uint16_t>(m.events.size()));
        for (const NaniEvent& e : m.events) {
            Put(out, e.frame);
            Put(out, e.kind);
            Put(out, e.value);
            Put(out, e.target);
            // A version 1 event ends after its target.
            if (file.version >= 2) PutName8(out, e.name);
        }
    }
    return out;
}

bool WriteNaniFile(const std::string& path, const NaniFile& file) {
    return WriteBytesFile(path, WriteNani(file));
}

}  // namespace testsupport

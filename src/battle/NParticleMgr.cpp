/*
 * Turns particle files into ready engine nodes. A single file is read front to back by Reader into
 * one ParticleSystemQuad, and CreateParticle wraps that in an NParticle. A group file lists
 * positions and names of single files; each is loaded the same way and joined to one batch node
 * made from the first system's texture. Since the formats carry no field markers, the order of the
 * reads is the format itself: a read added, dropped or moved shifts all values after it.
 */
#include "battle/NParticleMgr.h"

#include <string>
#include <vector>

#include "anim/NSpriteTexture.h"
#include "battle/NParticle.h"
#include "engine/base/FileUtils.h"
#include "engine/widgets/ParticleBatchNode.h"
#include "engine/widgets/ParticleSystemQuad.h"
#include "foundation/FileMem.h"

namespace {

// Reads little-endian values; a read past the end leaves the value at 0, as a short file reads.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_File(data, size) {}
    template <typename T>
    T Get() {
        T v{};
        m_File.Read(&v, static_cast<int>(sizeof(T)));
        return v;
    }
    float F() { return Get<float>(); }
    float I16() { return static_cast<float>(Get<int16_t>()); }
    float I32() { return static_cast<float>(Get<int32_t>()); }
    engine::Color4F Colour() {
        uint8_t c[4] = {0, 0, 0, 0};
        m_File.Read(c, 4);
        // Bytes 0 to 255 become 0 to 1, so 51 gives 0.2.
        return engine::Color4F(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
    }
    // A name of at most kMaxNameLength bytes that lies wholly inside the data; false otherwise.
    bool Name(std::string& out) {
        int16_t n = Get<int16_t>();
        // A negative, overlong or cut-off length is refused before the string is sized by it.
        if (n < 0 || n > NParticleMgr::kMaxNameLength || n > Left()) return false;
        out.assign(static_cast<size_t>(n), '\0');
        m_File.Read(out.data(), n);
        out.resize(std::string(out.c_str()).size());  // a name ends at its first zero byte
        return true;
    }
    int Left() { return m_File.Length() - m_File.Tell(); }

private:
    FileMem m_File;
};

bool ReadWhole(const char* path, std::vector<uint8_t>& data) {
    if (!path || !*path) return false;
    auto& files = engine::FileUtils::getInstance();
    std::string full = files.fullPathForFilename(path);
    // If the search finds no full path, the path is tried as given.
    return files.getFileData(full.empty() ? std::string(path) : full, data);
}

// The smallest group entry: position and an empty name.
constexpr int kMinGroupEntry = 4 + 4 + 2;

}  // namespace

engine::BlendFunc NParticleMgr::GetConvertBlendFun(int source, int destination) {
    static const engine::BlendFactor kShared[9] = {engine::kBlendZero,
                                                   engine::kBlendOne,
                                                   engine::kBlendDstColor,
                                                   engine::kBlendOneMinusDstColor,
                                                   engine::kBlendSrcAlpha,
                                                   engine::kBlendOneMinusSrcAlpha,
                                                   engine::kBlendDstAlpha,
                                                   engine::kBlendOneMinusDstAlpha,
                                                   engine::kBlendSrcAlphaSaturate};
    // Index 9 pairs one with one-minus-source-alpha: the normal blend of premultiplied images.
    engine::BlendFunc f;
    // Source 4 with destination 1 gives source alpha and one, which adds light. Numbers outside
    // the table fall back to source alpha and one minus source alpha; 9 has a meaning only as a
    // source.
    f.src = source >= 0 && source < 9 ? kShared[source]
            : source == 9             ? engine::kBlendOne
                                      : engine::kBlendSrcAlpha;
    f.dst = destination >= 0 && destination < 9 ? kShared[destination] : engine::kBlendOneMinusSrcAlpha;
    return f;
}

engine::ParticleSystem* NParticleMgr::LoadParticle(const char* path, engine::Vec2* out) {
    std::vector<uint8_t> data;
    if (!ReadWhole(path, data)) return nullptr;
    return LoadParticleFromData(data.data(), data.size(), out);
}

engine::ParticleSystem* NParticleMgr::LoadParticleFromData(const uint8_t* data, size_t size,
                                                           engine::Vec2* out) {
    if (!data) return nullptr;
    Reader in(data, size);
    const int16_t version = in.Get<int16_t>();
    std::string sheetName;
    if (!in.Name(sheetName)) return nullptr;
    const int32_t spriteIndex = in.Get<int32_t>();
    NSpriteTexture* sheet = NSpriteTexture::createWithSamsFile(sheetName.c_str(), false);
    if (!sheet) return nullptr;

    // The count is cut before it sizes the system, and the emission rate below is worked out from
    // the cut value.
    uint32_t total = in.Get<uint32_t>();
    if (total > kMaxParticles) total = kMaxParticles;
    const float life = in.F(), lifeVar = in.F();
    float sizes[10];
    // Widths come first, then heights, each as start, start variance, end and end variance; the
    // last two values are the angle and its variance.
    for (float& v : sizes) v = in.I16();
    float spins[4];
    for (float& v : spins) v = in.I32();

    engine::ParticleSystemQuad* ps = engine::ParticleSystemQuad::createWithTotalParticles(total);
    engine::Rect rect = sheet->GetSpriteRect(spriteIndex);
    // An empty rectangle, as for a sprite index without a usable frame, falls back to the whole
    // sheet.
    if (rect.size.width > 0 && rect.size.height > 0)
        ps->setTextureWithRect(sheet, rect);
    else
        ps->setTexture(sheet);
    ps->setLife(life);
    ps->setLifeVar(lifeVar);
    // A zero (or broken) life would make the rate infinite: such a system emits nothing.
    ps->setEmissionRate(life > 0 ? static_cast<float>(total) / life : 0.0f);
    ps->setStartWidth(sizes[0]);
    ps->setStartWidthVar(sizes[1]);
    ps->setEndWidth(sizes[2]);
    ps->setEndWidthVar(sizes[3]);
    ps->setStartHeight(sizes[4]);
    ps->setStartHeightVar(sizes[5]);
    ps->setEndHeight(sizes[6]);
    ps->setEndHeightVar(sizes[7]);
    ps->setAngle(sizes[8]);
    ps->setAngleVar(sizes[9]);
    ps->setStartSpin(spins[0]);
    ps->setStartSpinVar(spins[1]);
    ps->setEndSpin(spins[2]);
    ps->setEndSpinVar(spins[3]);

    const int8_t mode = in.Get<int8_t>();
    const float duration = in.F();
    // The byte is in the file only from version 3 on. Reading it from an older file would take a
    // byte of the next field and shift the rest; the version tests further down guard against the
    // same.
    const int8_t positionType = version >= 3 ? in.Get<int8_t>() : 0;
    ps->setEmitterMode(mode == 0 ? engine::kParticleModeGravity : engine::kParticleModeRadius);
    ps->setDuration(duration);
    ps->setPositionType(positionType);

    if (mode == 0) {
        ps->setSpeed(in.I32());
        ps->setSpeedVar(in.I32());
        // Named variables fix the order of the two reads; as arguments of one constructor call
        // they could be evaluated in either order.
        const float gx = in.I32(), gy = in.I32();
        ps->setGravity(engine::Vec2(gx, gy));
        ps->setRadialAccel(in.I32());
        ps->setRadialAccelVar(in.I32());
        ps->setTangentialAccel(in.I32());
        ps->setTangentialAccelVar(in.I32());
        const int8_t rotationIsDir = version >= 5 ? in.Get<int8_t>() : 0;
        const int8_t noReverse = version >= 5 ? in.Get<int8_t>() : 0;
        ps->setRotationIsDir(rotationIsDir != 0);
        ps->setNoReverseAccel(noReverse != 0);
    } else {
        ps->setStartRadius(in.I32());
        ps->setStartRadiusVar(in.I32());
        ps->setEndRadius(in.I32());
        ps->setEndRadiusVar(in.I32());
        ps->setRotatePerSecond(in.I32());
        ps->setRotatePerSecondVar(in.I32());
        // It still has to be consumed, because the source position starts right after it.
        if (version >= 5) in.Get<int32_t>();  // stored, but nothing reads it
        // Any mode other than 0 means radius mode, and its number doubles as the rotation type.
        ps->setRotationType(mode);
    }

    const float sx = in.F(), sy = in.F();
    ps->setSourcePosition(engine::Vec2(sx, sy));
    const float vx = in.F(), vy = in.F();
    ps->setPosVar(engine::Vec2(vx, vy));
    ps->setStartColor(in.Colour());
    ps->setStartColorVar(in.Colour());
    ps->setEndColor(in.Colour());
    ps->setEndColorVar(in.Colour());

    const int32_t blendSrc = in.Get<int32_t>(), blendDst = in.Get<int32_t>();
    const engine::BlendFunc blend = GetConvertBlendFun(blendSrc, blendDst);
    if (blend == engine::kBlendNormal) {
        ps->setBlendFunc(engine::kBlendStraight);
        ps->setBlendAdditive(false);
    } else {
        ps->setBlendFunc(blend);
    }

    // These are the last fields, so they can be left unread when the caller passes null. For
    // versions below 4 the caller's value stays untouched.
    if (out && version >= 4) {
        const float ox = in.I32(), oy = in.I32();
        *out = engine::Vec2(ox, oy);
    }
    return ps;
}

NParticle* NParticleMgr::CreateParticle(const char* path) {
    // Keeps its initial value when the file is older than version 4.
    engine::Vec2 offset;
    engine::ParticleSystem* system = LoadParticle(path, &offset);
    if (!system) return nullptr;
    NParticle* p = NParticle::createParticle();
    p->AddParticle(system);
    p->OffsetPoint = offset;
    return p;
}

NParticle* NParticleMgr::CreateGroupPartilce(const char* path) {
    return LoadGroupParticle(path);
}

NParticle* NParticleMgr::LoadGroupParticle(const char* path) {
    std::vector<uint8_t> data;
    if (!ReadWhole(path, data)) return nullptr;
    return LoadGroupParticleFromData(data.data(), data.size());
}

NParticle* NParticleMgr::LoadGroupParticleFromData(const uint8_t* data, size_t size) {
    if (!data) return nullptr;
    Reader in(data, size);
    in.Get<uint16_t>();  // version: not used
    const int count = in.Get<uint8_t>();
    // Three entries need at least 30 bytes, so a count the data cannot hold is refused before any
    // file is loaded.
    if (count * kMinGroupEntry > in.Left()) return nullptr;
    NParticle* group = nullptr;
    for (int i = 0; i < count; ++i) {
        const float x = in.F(), y = in.F();
        std::string name;
        // A bad name leaves the reader at an unknown place, so the whole group is given up. The
        // group is autoreleased and needs no cleanup here.
        if (!in.Name(name)) return nullptr;
        engine::Vec2 ignored;
        engine::ParticleSystem* system = LoadParticle(name.c_str(), &ignored);
        if (!system) {
            if (i == 0) return nullptr;  // later entries would have no group to join
            continue;
        }
        // The place comes from the group entry; the output point in the system's own file is
        // ignored.
        system->setPosition(x, y);
        if (i == 0) {
            // The first system decides the texture that the later ones must share.
            group = NParticle::createParticle(system->getTexture());
            group->AddParticle(system);
            continue;
        }
        engine::ParticleBatchNode* batch = group->GetBatchNode();
        if (!batch || system->getTexture() != batch->getTexture()) continue;  // not drawn by this batch
        // One batch draws with a single blend function, so a later system gives up its own for the
        // batch's.
        if (batch->getChildrenCount() > 0 && batch->getBlendFunc() != system->getBlendFunc())
            system->setBlendFunc(batch->getBlendFunc());
        group->AddParticle(system);
    }
    // Still null when the count is 0.
    return group;
}

/*
 * Synthesises game sounds from short tones described in sounds.json, with no recorded input.
 * CompileSounds has ReadTone check each tone and AddTone append it to a mono float buffer, then
 * Emit encodes the buffer in memory and hands the bytes to ctx.Output. Effects and music give one
 * file per JSON name, while the breakshot and death voices give one file per number found in a CSV
 * table. A bad sound is recorded in ctx.diag and the others are still processed, so success is
 * judged at the end.
 */
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "tools/datagen/Datagen.h"

namespace datagen {

namespace {

// Shared by synthesis and encoding. Half of it is the pitch limit in ReadTone, whose message
// spells out 11025, so the two must change together.
constexpr int kRate = 22050;

// A short tone: a start and end pitch, a wave shape and a fading envelope.
struct Tone {
    double from = 440, to = 440;
    int ms = 150;
    std::string wave = "square";  // square, sine, saw, noise
    double volume = 0.4;
};

void AddTone(std::vector<float>& out, const Tone& t) {
    // The default 150 ms gives 150 * 22050 / 1000 = 3307 samples. ReadTone caps ms at 20000, which
    // keeps the product at 441000000, inside a 32-bit int.
    int n = t.ms * kRate / 1000;
    double phase = 0;
    // The fixed seed makes noise the same on every run, which repeatable output bytes depend on.
    uint32_t seed = 12345;
    for (int i = 0; i < n; ++i) {
        double k = n > 1 ? static_cast<double>(i) / (n - 1) : 0;
        double f = t.from + (t.to - t.from) * k;
        // Summing the phase step by step lets a gliding pitch bend without jumps. The floor below
        // keeps it from 0 up to 1, the range the wave shapes expect.
        phase += f / kRate;
        phase -= std::floor(phase);
        double v;
        if (t.wave == "sine")
            v = std::sin(2 * M_PI * phase);
        else if (t.wave == "saw")
            v = 2 * phase - 1;
        else if (t.wave == "noise") {
            seed = seed * 1103515245u + 12345u;
            v = static_cast<double>(seed >> 16 & 0x7fff) / 16384.0 - 1;
        } else
            v = phase < 0.5 ? 1 : -1;
        // The rise lasts 0.005 * 22050, about 110 samples. The first and last samples are both
        // zero, so tones placed one after another join at silence.
        double env = std::min(1.0, i / (0.005 * kRate)) * (1 - k);  // click-free start, fading end
        out.push_back(static_cast<float>(v * env * t.volume));
    }
}

// Stands in for a file while encoding: the V functions receive it as their void pointer. A seek
// may leave pos beyond the end of bytes.
struct Memory {
    std::vector<uint8_t> bytes;
    sf_count_t pos = 0;
};
sf_count_t VLength(void* u) {
    return static_cast<sf_count_t>(static_cast<Memory*>(u)->bytes.size());
}
sf_count_t VSeek(sf_count_t off, int whence, void* u) {
    auto* m = static_cast<Memory*>(u);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : VLength(u);
    // Only the lower end is clamped; VRead and VWrite each deal with a position past the end.
    m->pos = std::max<sf_count_t>(0, base + off);
    return m->pos;
}
sf_count_t VRead(void* p, sf_count_t n, void* u) {
    auto* m = static_cast<Memory*>(u);
    sf_count_t left = std::max<sf_count_t>(0, VLength(u) - m->pos);
    n = std::min(n, left);
    std::memcpy(p, m->bytes.data() + m->pos, static_cast<size_t>(n));
    m->pos += n;
    return n;
}
sf_count_t VWrite(const void* p, sf_count_t n, void* u) {
    auto* m = static_cast<Memory*>(u);
    // Grows only when the write passes the end, so going back to overwrite earlier bytes keeps
    // what follows them. A gap left by a seek is filled with zeros.
    if (static_cast<size_t>(m->pos + n) > m->bytes.size()) m->bytes.resize(static_cast<size_t>(m->pos + n));
    std::memcpy(m->bytes.data() + m->pos, p, static_cast<size_t>(n));
    m->pos += n;
    return n;
}
sf_count_t VTell(void* u) {
    return static_cast<Memory*>(u)->pos;
}

// The encoder picks a random stream serial number; a fixed one (and the page checksums redone) makes the same
// sound give the same bytes, so an unchanged sound is not rewritten.
void FixOggSerial(std::vector<uint8_t>& ogg) {
    static uint32_t table[256];
    // Entry 1 works out to 0x04c11db7, so a zero there means the table has not been built yet.
    if (!table[1])
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = r & 0x80000000u ? (r << 1) ^ 0x04c11db7u : r << 1;
            table[i] = r;
        }
    size_t at = 0;
    while (at + 27 <= ogg.size() && std::memcmp(&ogg[at], "OggS", 4) == 0) {
        size_t segments = ogg[at + 26];
        if (at + 27 + segments > ogg.size()) return;
        size_t body = 0;
        // The body length is the sum of the segment sizes: two segments of 255 and 10 bytes make a
        // page of 27 + 2 + 265 = 294 bytes.
        for (size_t i = 0; i < segments; ++i) body += ogg[at + 27 + i];
        size_t end = at + 27 + segments + body;
        if (end > ogg.size()) return;
        const uint8_t serial[4] = {0x51, 0x42, 0x00, 0x01};
        std::memcpy(&ogg[at + 14], serial, 4);
        // An Ogg page checksum is computed with its own field set to zero, and after the serial is
        // in place, since it covers both.
        std::memset(&ogg[at + 22], 0, 4);
        uint32_t crc = 0;
        for (size_t i = at; i < end; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ ogg[i]) & 0xff];
        for (int i = 0; i < 4; ++i) ogg[at + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
        at = end;
    }
}

// Encodes mono samples as Ogg Vorbis or MP3; empty when the library cannot.
std::vector<uint8_t> Encode(const std::vector<float>& samples, bool mp3) {
    SF_VIRTUAL_IO io{VLength, VSeek, VRead, VWrite, VTell};
    Memory mem;
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = mp3 ? (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) : (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    SNDFILE* f = sf_open_virtual(&io, SFM_WRITE, &info, &mem);
    if (!f) return {};
    double quality = 0.3;
    // The value is a compression level from 0 to 1, where higher means smaller output, and it has
    // to be set before the first write.
    sf_command(f, SFC_SET_COMPRESSION_LEVEL, &quality, sizeof quality);
    sf_write_float(f, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Closing flushes the encoder's last data into mem, so the bytes are complete only after this
    // call.
    sf_close(f);
    if (!mp3) FixOggSerial(mem.bytes);
    return mem.bytes;
}

bool ReadTone(JsonReader& r, const NJson::Value& v, Tone& t) {
    t.from = r.Number(v, "from", 440);
    // Falls back to the pitch just read, so {"from": 880} is a steady 880 Hz tone.
    t.to = r.Number(v, "to", t.from);
    t.ms = static_cast<int>(r.Int(v, "ms", 150, 10, 20000));
    t.wave = r.Text(v, "wave", "square");
    t.volume = r.Number(v, "volume", 0.4);
    if (t.wave != "square" && t.wave != "sine" && t.wave != "saw" && t.wave != "noise") {
        r.Error(v, "unknown wave \"" + t.wave + "\" (square, sine, saw, noise)");
        return false;
    }
    if (t.from <= 0 || t.to <= 0 || t.from > kRate / 2 || t.to > kRate / 2 || t.volume < 0 || t.volume > 1) {
        r.Error(v, "pitches run from 1 to 11025 Hz and the volume from 0 to 1");
        return false;
    }
    return true;
}

// The numbered voices the tables name: "breakshot%03d" per species, "death%03d" per monster.
std::set<long long> Numbers(Context& ctx, const char* table, const char* column) {
    std::set<long long> out;
    CsvFile csv;
    if (!ReadCsv(ctx.Data(table), csv, ctx.diag)) return out;
    for (const CsvRow& row : csv.rows) {
        long long n = 0;
        // Blank, non-numeric and zero cells name no voice, and the set merges rows that share a
        // number.
        if (ParseInt(csv.Cell(row, column), n) && n > 0) out.insert(n);
    }
    return out;
}

bool Emit(Context& ctx, const JsonFile& file, const std::string& name, const std::vector<float>& samples,
          bool mp3) {
    std::vector<uint8_t> bytes = Encode(samples, mp3);
    if (bytes.empty()) {
        ctx.diag.Error(file.path, 1,
                       std::string("cannot encode ") + (mp3 ? "MP3" : "Ogg Vorbis") + " for " + name);
        return false;
    }
    return ctx.Output(name, bytes);
}

}  // namespace

// {"effects": {"FX_hit_01": [tone, ...]}, "music": {"BGM_01": [tone, ...]}, "breakshot": [tone],
//  "death": [tone]}: each sound is its tones one after another.
bool CompileSounds(Context& ctx) {
    JsonFile file;
    if (!ReadJson(ctx.Data("sounds/sounds.json"), file, ctx.diag)) return false;
    JsonReader r(file, ctx.diag);
    // Some bad values are reported but replaced by a fallback, so comparing error counts is how
    // they fail the run.
    const size_t before = ctx.diag.Errors().size();
    auto tones = [&](const NJson::Value& list, std::vector<float>& out) {
        if (!list.isArray() || list.empty()) {
            r.Error(list, "a sound is a non-empty list of tones");
            return false;
        }
        for (const NJson::Value& v : list) {
            Tone t;
            if (!ReadTone(r, v, t)) return false;
            AddTone(out, t);
        }
        return true;
    };
    struct Group {
        const char* key;
        const char* extension;
        bool mp3;
    };
    bool ok = true;
    for (Group g : {Group{"effects", ".ogg", false}, Group{"music", ".mp3", true}}) {
        const NJson::Value& group = file.root[g.key];
        if (!group.isObject()) {
            r.Error(file.root, std::string("\"") + g.key + "\" must be an object of sounds");
            continue;
        }
        for (const std::string& name : group.getMemberNames()) {
            std::vector<float> samples;
            // Emit stands before ok so that one failed sound does not keep the rest from being
            // written.
            if (tones(group[name], samples)) ok = Emit(ctx, file, name + g.extension, samples, g.mp3) && ok;
        }
    }
    // A voice per number, its pitch stepping with the number so that each is told apart by ear.
    struct Voices {
        const char* key;
        const char* table;
        const char* column;
        const char* format;
    };
    for (Voices v : {Voices{"breakshot", "tables/tb_Char.csv", "nBreakShotSound", "breakshot%03lld.ogg"},
                     Voices{"death", "tables/tb_Mob.csv", "nDeathSound", "death%03lld.ogg"}}) {
        std::vector<float> base;
        // Checks the whole list, which guarantees that element 0 exists below; the voices
        // themselves use only that first tone.
        if (!tones(file.root[v.key], base)) continue;
        for (long long n : Numbers(ctx, v.table, v.column)) {
            std::vector<float> samples;
            Tone t;
            ReadTone(r, file.root[v.key][0], t);
            // Number 5 gives a factor of 1.4, turning 440 Hz into 616. Both ends are scaled alike
            // to keep the shape of the glide.
            t.from *= 1 + 0.08 * static_cast<double>(n % 12);
            t.to *= 1 + 0.08 * static_cast<double>(n % 12);
            AddTone(samples, t);
            char name[64];
            // Number 7 becomes breakshot007.ogg; numbers above 999 simply take more digits.
            std::snprintf(name, sizeof name, v.format, n);
            ok = Emit(ctx, file, name, samples, false) && ok;
        }
    }
    return ok && ctx.diag.Errors().size() == before;
}

}  // namespace datagen

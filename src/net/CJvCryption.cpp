/*
 * Enciphers buffers by XOR with key bytes, a running state and a byte derived from the length, and
 * keeps a CRC32 in the last four bytes to detect changes. Both sides must share key words, cipher
 * settings and buffer length.
 */
#include "net/CJvCryption.h"

#include <array>
#include <random>

#include "app/startup/NSettings.h"

namespace {

std::array<uint32_t, 256> MakeIeeeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i;
        for (int k = 0; k < 8; ++k) r = (r & 1) ? (r >> 1) ^ 0xEDB88320u : r >> 1;
        table[i] = r;
    }
    return table;
}

}  // namespace

uint32_t JvCRC32(const uint8_t* data, int length) {
    static const std::array<uint32_t, 256> table = MakeIeeeTable();
    // Starts at 0 and skips the final inversion, so results differ from the common CRC-32; an
    // empty input gives 0.
    uint32_t crc = 0;
    for (int i = 0; i < length; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

CJvCryption::CJvCryption() {
    Init();
}

CJvCryption::CJvCryption(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
    SetKeyWords(w0, w1, w2, w3);
}

void CJvCryption::SetKeyWords(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
    m_KeyWord[0] = w0;
    m_KeyWord[1] = w1;
    m_KeyWord[2] = w2;
    m_KeyWord[3] = w3;
    Init();
}

void CJvCryption::Init() {
    // The key is never stored as it stands: each half is the XOR of one pair of words.
    const uint32_t half[2] = {m_KeyWord[0] ^ m_KeyWord[1], m_KeyWord[2] ^ m_KeyWord[3]};
    // Low byte first: m_Key[5] is bits 8 to 15 of half[1].
    for (int i = 0; i < 8; ++i) m_Key[i] = static_cast<uint8_t>(half[i / 4] >> (8 * (i % 4)));
}

void CJvCryption::JvEncryptionFast(int length, const uint8_t* in, uint8_t* out) const {
    const stJvCipherSettings& s = GetJvCipherSettings();
    const uint8_t lengthByte = static_cast<uint8_t>(static_cast<uint32_t>(length) * s.lengthFactor);
    uint16_t state = s.seed;
    for (int i = 0; i < length; ++i) {
        out[i] = static_cast<uint8_t>(in[i] ^ m_Key[i % 8] ^ (state >> 8) ^ lengthByte);
        // The state depends on position, not on the data, so `in` and `out` may be the same
        // buffer.
        state = static_cast<uint16_t>(uint32_t(state) * s.stateFactor);
    }
}

bool CJvCryption::JvEncryptionWithCRC32(int length, const uint8_t* in, uint8_t* out) const {
    if (length < 4 || !in || !out) return false;
    // Taken before enciphering: `out` may be `in`.
    const uint32_t crc = JvCRC32(in, length - 4);
    JvEncryptionFast(length, in, out);
    // Overwrites the last four enciphered bytes: with length 12, eight carry data and out[8] to
    // out[11] the CRC.
    for (int i = 0; i < 4; ++i) out[length - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
    return true;
}

int CJvCryption::JvDecryptionWithCRC32(int length, const uint8_t* in, uint8_t* out) const {
    if (length < 4 || !in || !out) return -1;
    uint32_t stored = 0;
    // Read before deciphering, which may overwrite `in`. A length of 4 can succeed with result 0,
    // so test for -1.
    for (int i = 0; i < 4; ++i) stored |= uint32_t(in[length - 4 + i]) << (8 * i);
    JvDecryptionFast(length, in, out);
    return JvCRC32(out, length - 4) == stored ? length - 4 : -1;
}

void CJvCryption::MakeRand(uint8_t out[8]) {
    static thread_local std::mt19937 engine{std::random_device{}()};
    // The range starts at 1, so no byte is zero.
    std::uniform_int_distribution<int> byte(1, 255);
    for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(byte(engine));
}

CMyEncrypt::CMyEncrypt() {
    const stJvCipherSettings& s = GetJvCipherSettings();
    m_Cryption.SetKeyWords(s.encryptKeyWords[0], s.encryptKeyWords[1], s.encryptKeyWords[2],
                           s.encryptKeyWords[3]);
}

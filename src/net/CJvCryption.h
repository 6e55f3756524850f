#pragma once

#include <cstdint>

// The byte cipher of the compressed send: a keystream over an 8-byte key made from four key words, a
// 16-bit generator state and the length. Enciphering and deciphering are the same operation.
class CJvCryption {
public:
    CJvCryption();
    CJvCryption(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3);

    void SetKeyWords(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3);
    // The key from the two pairs of key words; made again when the words change.
    void Init();

    void JvEncryptionFast(int length, const uint8_t* in, uint8_t* out) const;
    void JvDecryptionFast(int length, const uint8_t* in, uint8_t* out) const {
        JvEncryptionFast(length, in, out);
    }
    // Enciphers `length` bytes, then puts the CRC-32 of the first length - 4 input bytes, little-endian,
    // in place of the last 4 output bytes. False (nothing written) when length is under 4.
    bool JvEncryptionWithCRC32(int length, const uint8_t* in, uint8_t* out) const;
    // Deciphers `length` bytes; length - 4 when the CRC-32 of the first length - 4 output bytes is the one
    // stored in the last 4 input bytes, else -1.
    int JvDecryptionWithCRC32(int length, const uint8_t* in, uint8_t* out) const;

    // 8 random bytes, none of them 0.
    static void MakeRand(uint8_t out[8]);

    const uint8_t* GetKey() const { return m_Key; }

private:
    uint32_t m_KeyWord[4] = {};
    uint8_t m_Key[8] = {};
};

// The IEEE 802.3 CRC-32 over the cipher's payload: register starting at 0, not inverted at either end.
uint32_t JvCRC32(const uint8_t* data, int length);

// A cipher with key words of its own that passes the two CRC operations on. Nothing makes one.
class CMyEncrypt {
public:
    CMyEncrypt();
    bool EncryptionWithCRC32(int length, const uint8_t* in, uint8_t* out) const {
        return m_Cryption.JvEncryptionWithCRC32(length, in, out);
    }
    int DecryptionWithCRC32(int length, const uint8_t* in, uint8_t* out) const {
        return m_Cryption.JvDecryptionWithCRC32(length, in, out);
    }

private:
    CJvCryption m_Cryption;
};

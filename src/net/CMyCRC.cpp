/*
 * Tabulates each top byte's remainder once, so a checksum needs one lookup per input byte.
 */
#include "net/CMyCRC.h"

CMyCRC::CMyCRC() {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ kPolynomial : r << 1;
        m_Table[i] = r;
    }
}

uint32_t CMyCRC::CheckCRC(const uint8_t* data, int length, uint32_t start) const {
    uint32_t reg = start;
    for (int i = 0; i < length; ++i) reg = (reg << 8) ^ m_Table[(data[i] ^ (reg >> 24)) & 0xFF];
    // Not inverted, so passing it back as `start` continues the sum over further bytes.
    return reg;
}

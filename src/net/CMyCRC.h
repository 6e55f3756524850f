#pragma once

#include <cstdint>

// A CRC-32 shifted most significant bit first, polynomial 0x3278ABCD. Nothing makes one.
class CMyCRC {
public:
    static constexpr uint32_t kPolynomial = 0x3278ABCDu;

    CMyCRC();
    // The register after `length` bytes, starting from `start`.
    uint32_t CheckCRC(const uint8_t* data, int length, uint32_t start) const;
    uint32_t GetTable(int i) const { return m_Table[i & 0xFF]; }

private:
    uint32_t m_Table[256];
};

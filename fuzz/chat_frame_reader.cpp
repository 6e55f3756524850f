// Bytes from the chat server, handed to the chat socket's frame reader in reads of a size the first byte
// picks, as a socket would deliver them.
#include <cstddef>
#include <cstdint>

#include "net/CMyTCP.h"
#include "net/NChatInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t chunk = size_t(data[0]) * 4 + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    size_t left = size - 1;
    while (left > 0) {
        size_t n = left < chunk ? left : chunk;
        g_Tcp->OnRecvBytes(bytes, int(n));
        bytes += n;
        left -= n;
    }
    NSingleton<CMyTCP>::ResetInstance();
    NSingleton<NChatInfo>::ResetInstance();
    return 0;
}

// The held store receipts file as found on disk: read, and what is written back from it reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/NHttpConnector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<NHttpConnector::stHeldReceipt> list;
    if (!NHttpConnector::ParseHeldReceipts(std::vector<uint8_t>(data, data + size), list)) return 0;
    const std::string text = NHttpConnector::WriteHeldReceipts(list);
    std::vector<NHttpConnector::stHeldReceipt> again;
    if (!NHttpConnector::ParseHeldReceipts(std::vector<uint8_t>(text.begin(), text.end()), again))
        std::abort();
    if (again.size() != list.size()) std::abort();
    for (size_t i = 0; i < list.size(); ++i)
        if (again[i].protocol != list[i].protocol || again[i].shopId != list[i].shopId ||
            again[i].data != list[i].data || again[i].uid != list[i].uid)
            std::abort();
    return 0;
}

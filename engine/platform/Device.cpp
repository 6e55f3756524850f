#include "engine/platform/Device.h"

namespace engine {

namespace {
int g_dpi = 160;
}

int Device::getDPI() {
    return g_dpi;
}

// A value of 0 or less would make every distance in inches infinite: it is ignored.
void Device::setDPI(int dpi) {
    if (dpi > 0) g_dpi = dpi;
}

}  // namespace engine

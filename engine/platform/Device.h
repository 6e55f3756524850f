#pragma once

namespace engine {

// What the host tells of the screen it draws on.
class Device {
public:
    // Dots per inch of the screen; 160 (a medium-density phone) until the host sets it.
    static int getDPI();
    static void setDPI(int dpi);
};

}  // namespace engine

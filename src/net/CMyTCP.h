#pragma once

#include "foundation/NSingleton.h"

// Placeholder of the chat socket: only the two calls the stage makes when the application goes to the
// background and comes back. They are counted until the socket itself exists.
class CMyTCP : public NSingleton<CMyTCP> {
public:
    // Closes the socket when it is open and empties its buffers.
    void DisConnect() { ++m_DisConnectCount; }
    // Unless a reconnection is pending, disconnects and reconnects after 5 seconds.
    void SetReConnect() { ++m_ReConnectCount; }

    int m_DisConnectCount = 0;
    int m_ReConnectCount = 0;
};

extern CMyTCP* g_Tcp;

#include "net/CMyTCP.h"

CMyTCP* g_Tcp = NSingleton<CMyTCP>::GetInstance();

#include "net/CThread.h"

#include <cerrno>
#include <cstdio>

CMutex::CMutex() {
    pthread_mutexattr_t attr;
    m_InitError = pthread_mutexattr_init(&attr);
    if (m_InitError == 0) {
        // An error-checking mutex answers a second lock by the same thread with an error instead of
        // hanging it.
        m_InitError = pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ERRORCHECK);
        if (m_InitError == 0) m_InitError = pthread_mutex_init(&m_Mutex, &attr);
        pthread_mutexattr_destroy(&attr);
    }
    if (m_InitError != 0) std::fprintf(stderr, "Mutex - error\n");
}

CMutex::~CMutex() {
    if (m_InitError == 0) pthread_mutex_destroy(&m_Mutex);
}

bool CMutex::On() {
    if (m_InitError != 0) return false;
    return pthread_mutex_lock(&m_Mutex) == 0;
}

void CMutex::Off() {
    if (m_InitError == 0) pthread_mutex_unlock(&m_Mutex);
}

CThread::~CThread() {
    End();
}

void* CThread::Entry(void* self) {
    static_cast<CThread*>(self)->ThreadProc();
    return nullptr;
}

bool CThread::Begin() {
    if (m_bRun.load()) return true;
    if (!IsUsable()) return false;
    // A thread that ended its own loop is collected before the next one starts.
    if (m_bJoinable) {
        pthread_join(m_Thread, nullptr);
        m_bJoinable = false;
    }
    m_bRun.store(true);
    m_CreateError = pthread_create(&m_Thread, nullptr, &CThread::Entry, this);
    if (m_CreateError != 0) {
        m_bRun.store(false);
        return false;
    }
    m_bJoinable = true;
    return true;
}

void CThread::End() {
    m_bRun.store(false);
    if (!m_bJoinable) return;
    WakeThread();
    // The thread itself may end its own loop; only another thread waits for it.
    if (pthread_equal(pthread_self(), m_Thread)) return;
    pthread_join(m_Thread, nullptr);
    m_bJoinable = false;
}

#pragma once

#include <pthread.h>

#include <atomic>

// One non-recursive mutex. A mutex that could not be made is never used: On() then refuses, so a caller
// never goes on as if it held a lock it does not hold.
class CMutex {
public:
    CMutex();
    virtual ~CMutex();
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    // Whether the lock is held now. False when the mutex could not be made, or when this thread already
    // holds it (it does not nest; that would otherwise hang the thread).
    bool On();
    void Off();
    bool IsUsable() const { return m_InitError == 0; }

private:
    int m_InitError = 0;
    pthread_mutex_t m_Mutex;
};

// Holds a CMutex for a scope, only when asked: the chat socket locks only while its thread runs.
class CMutexHold {
public:
    CMutexHold(CMutex& mutex, bool use = true) : m_Mutex(mutex), m_bHeld(use && mutex.On()) {}
    ~CMutexHold() {
        if (m_bHeld) m_Mutex.Off();
    }
    CMutexHold(const CMutexHold&) = delete;
    CMutexHold& operator=(const CMutexHold&) = delete;
    bool IsHeld() const { return m_bHeld; }

private:
    CMutex& m_Mutex;
    bool m_bHeld;
};

// A thread running ThreadProc. It is joined by End, never left detached, so it cannot outlive the object
// it works on: a derived class ends its thread in its own destructor, before its members go.
class CThread : public CMutex {
public:
    CThread() = default;
    ~CThread() override;

    // Starts the thread when it is not running yet; false when it could not be made (or the mutex it
    // works under is not usable).
    bool Begin();
    // Clears the running flag, wakes the thread and waits for it to finish.
    void End();
    bool IsRun() const { return m_bRun.load(); }
    int GetCreateError() const { return m_CreateError; }

protected:
    virtual void ThreadProc() {}
    // Called by End after the flag is cleared: a thread that waits on something is woken here.
    virtual void WakeThread() {}

private:
    static void* Entry(void* self);

    pthread_t m_Thread{};
    int m_CreateError = 0;
    std::atomic<bool> m_bRun{false};
    bool m_bJoinable = false;
};

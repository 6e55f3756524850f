#pragma once

#include <memory>
#include <new>

// Process-wide objects made at static initialisation and reached through global pointers.
// ResetInstance rebuilds the object in place, so global pointers taken earlier stay valid (tests use it).
template <typename T>
class NSingleton {
public:
    static T* GetInstance() {
        static Holder holder;
        return holder.get();
    }
    static void ResetInstance() {
        T* p = GetInstance();
        std::destroy_at(p);
        std::construct_at(p);
    }

private:
    struct Holder {
        alignas(T) unsigned char storage[sizeof(T)];
        Holder() { std::construct_at(get()); }
        ~Holder() { std::destroy_at(get()); }
        T* get() { return std::launder(reinterpret_cast<T*>(storage)); }
    };
};

// The second singleton template of the code base; it behaves the same.
template <typename T>
class CSingleton : public NSingleton<T> {};

// Managers and registries are singletons made on first use through the engine allocator
// and kept for the whole run (the process ends without destroying them).
#pragma once
#include "libs/genericlib/Memory.h"

namespace ZUN {

template <typename T>
class TSingleton {
public:
    virtual ~TSingleton() = default;

    // The instance, created on the first call; null when it could not be allocated.
    // Getters take no lock: they run on the main thread or during static start-up.
    static T* GetInstance()
    {
        if (!s_instance) s_instance = MemNew<T>();
        return s_instance;
    }
    static bool HasInstance() { return s_instance != nullptr; }

protected:
    TSingleton() = default;

private:
    static inline T* s_instance = nullptr;
};

} // namespace ZUN

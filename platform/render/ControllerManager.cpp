/*
 * Keeps one table of factory functions for the whole process, with each access under its mutex.
 */
#include "platform/render/ControllerManager.h"

#include <mutex>
#include <unordered_map>

namespace ZUN {

namespace {

struct Registry {
    std::mutex lock;
    std::unordered_map<uint32_t, ControllerManager::Factory> factories;
};

Registry& GetRegistry()
{
    // Built on first use, so a static initialiser elsewhere can already register a factory.
    static Registry s_registry;
    return s_registry;
}

} // namespace

void ControllerManager::Register(uint32_t classId, Factory factory)
{
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (factory) r.factories[classId] = factory;
    else r.factories.erase(classId);
}

bool ControllerManager::IsRegistered(uint32_t classId)
{
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.factories.count(classId) != 0;
}

CController* ControllerManager::Create(uint32_t classId)
{
    Factory factory = nullptr;
    {
        Registry& r = GetRegistry();
        std::lock_guard<std::mutex> guard(r.lock);
        auto it = r.factories.find(classId);
        if (it != r.factories.end()) factory = it->second;
    }
    // Called after the lock is released: std::mutex is not recursive, so a factory that used this
    // manager would otherwise deadlock.
    return factory ? factory() : nullptr;
}

} // namespace ZUN

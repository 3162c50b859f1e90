/*
 * Holds one process-wide factory pointer; Create reads it once, so its null test and its call use
 * the same factory.
 */
#include "libs/gamelib/IRaceViewManager.h"

#include <atomic>

namespace {

std::atomic<IRaceViewManager::Factory> s_factory{nullptr};

} // namespace

void IRaceViewManager::SetFactory(Factory factory) { s_factory.store(factory); }

IRaceViewManager::Factory IRaceViewManager::GetFactory() { return s_factory.load(); }

IRaceViewManager* IRaceViewManager::Create()
{
    const Factory factory = s_factory.load();
    return factory ? factory() : nullptr;
}

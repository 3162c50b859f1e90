// The race's engine emitters lent to the vehicles.
#include "libs/gamelib/ParticleEmitterPool.h"

ParticleEmitterPool::ParticleEmitterPool() { SetEffectSlotCount(8, 1.0f); }

void ParticleEmitterPool::SetEffectSlotCount(int count, float releaseAge)
{
    m_effectSlots.Init(1, releaseAge);
    m_effectSlots.SetLevelCapacity(0, count);
}

ZUN::CPointEmitter* ParticleEmitterPool::AddEmitter(int kind, std::vector<Key> keys)
{
    // Kinds run from 0 to 55; for another, nothing is added.
    if (kind < 0 || kind >= kKindCount) return nullptr;
    // The emitter has its own allocation, so the pointer handed out stays valid when the vector
    // grows and moves its entries.
    Entry entry{kind, std::make_unique<ZUN::CPointEmitter>(), std::move(keys)};
    m_emitters.push_back(std::move(entry));
    return m_emitters.back().emitter.get();
}

ZUN::CPointEmitter* ParticleEmitterPool::TakeEmitter(int kind)
{
    for (Entry& entry : m_emitters) {
        if (entry.kind == kind && !entry.taken) {
            entry.taken = true;
            return entry.emitter.get();
        }
    }
    return nullptr;
}

const std::vector<ParticleEmitterPool::Key>* ParticleEmitterPool::GetKeys(const ZUN::CPointEmitter* emitter) const
{
    // An unknown emitter and one without keys both give null. The returned pointer leads into an
    // entry, so a later AddEmitter can invalidate it.
    for (const Entry& entry : m_emitters)
        if (entry.emitter.get() == emitter) return entry.keys.empty() ? nullptr : &entry.keys;
    return nullptr;
}

size_t ParticleEmitterPool::CountFree(int kind) const
{
    size_t n = 0;
    for (const Entry& entry : m_emitters) n += entry.kind == kind && !entry.taken;
    return n;
}

// Fuzz entry: any bytes as the binary image of a particle configuration file, read as a
// collection of particle set-ups and applied to a race's graphics (weather, terrains,
// materials, the systems they name), and as a particle system record and a particle type
// record that then make a system with its emitters and affector and run a few frames.
// Damaged or hostile data must be refused or stay within what it holds.
#include <cstddef>
#include <cstdint>

#include "libs/gamelib/ParticleParameters.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/gamelib/graphics/ParticleManager.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"

namespace {

template <typename Record>
Record* Read(const CXR_XmlElement* root)
{
    return static_cast<Record*>(XmlMetadataSerializer().ReadRootObject(root, Record::GetMetaClass()));
}

template <typename Record>
void Free(Record* record)
{
    if (record) Record::GetMetaClass()->GetInstancer()->Destroy(record);
}

void RunPair(const ZUN_SLegacyPSystem& system, ZUN_SLegacyPType type)
{
    type.m_szPTypeName[sizeof type.m_szPTypeName - 1] = 0;
    const int slot = ParticleManager::TypeSlot(type.m_szPTypeName);
    if (slot == ParticleManager::kNoSlot) return;
    CXR_GraphicsManager graphics;
    ParticleManager& particles = graphics.GetParticleManager();
    particles.PrepareSlots();
    const ParticleManager::Pair* pair = particles.InsertPair(slot, system, type);
    // At most 4 emitters of at most 256 particles: the records' counts are the engine's to
    // refuse beyond that, and a fuzz run must stay small.
    const uint32_t perEmitter = pair->system.m_uiMaxParticles % 257u;
    ZUN::CParticleSystem* s =
        particles.CreateParticleSystem(pair->system.m_szSystemName, "GenericParticle.fx", nullptr, perEmitter, 4, 0,
                                       pair->system.m_vParticleUvSize.x, pair->system.m_fFrameRate);
    if (!s) return;
    ZUN::SPointEmissionParams params;
    FillEmissionParams(params, pair->type, pair->system);
    particles.CreateEmitters(pair->type.m_szPTypeName, 4, pair->system.m_fEmissionRate,
                             pair->system.m_fEmissionRateBias, perEmitter, s, params, slot);
    particles.SetSystem(slot, s);
    graphics.CreateParticleAffector(slot, s, *pair);
    while (ZUN::CPointEmitter* e = particles.AcquireEmitter(slot)) {
        ParticleRecordPair blended;
        LerpLegacyPSystem(blended.system, 0.5f, pair->system, system);
        LerpLegacyPType(blended.type, 0.5f, pair->type, type);
        SetEmitterParams(e, blended);
        e->SwitchOn();
    }
    for (int frame = 0; frame < 4; ++frame) s->Update(0.05f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open("Fuzz.xml", true);
    if (doc && doc->LoadBinaryImage(data, size) && doc->GetRootElement()) {
        const CXR_XmlElement* root = doc->GetRootElement();
        if (auto* collection = Read<ParticleSystems::ParticleSystemsCollection>(root)) {
            CXR_GraphicsManager graphics;
            CXR_GraphicsManager::ParticleLoadSettings settings;
            settings.terrains = {ZUN::CObjectId("Gravel").Get64()};
            settings.materialGroups = {ZUN::CObjectId("Metal").Get64()};
            graphics.GetParticleManager().PrepareSlots();
            graphics.ApplyParticleCollection(2, settings, 2, collection);
        }
        auto* system = Read<ZUN_SLegacyPSystem>(root);
        auto* type = Read<ZUN_SLegacyPType>(root);
        if (system && type) RunPair(*system, *type);
        Free(system);
        Free(type);
    }
    mng->Close(doc);
    return 0;
}

// Fuzz entry: any bytes as a damage state record from a replay or a peer, read by a
// component built from the test settings. A bad record must be refused whole or read
// within bounds, never crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/components/DamageComponent.h"
#include "libs/network/base/BitStream.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "cmake/TestTempFolder.h"

namespace {

DamageComponent* Component()
{
    static DamageComponent* s_component = [] {
        // The settings are written and read anywhere on the disk.
        ZUN::SetInstallRoot("/");
        auto* c = new DamageComponent;
        const std::string image = QelTest::TempFolder() + "damagestatefuzz_Settings";
        GetXmlManager()->WriteImage(DAMAGE_SETTINGS_XML, (image + ".bml").c_str(), false);
        c->Init((image + ".xml").c_str());
        // Without its settings the target would test nothing.
        if (!c->GetSettings()) std::abort();
        return c;
    }();
    return s_component;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DamageComponent* c = Component();
    NET::BitStream in(data, uint32_t(size > 0xFFFFu ? 0xFFFFu : size));
    NET::BitStream before;
    c->WriteState(before);
    if (!c->ReadState(in)) {
        // A refused record changes nothing.
        NET::BitStream after;
        c->WriteState(after);
        if (after.GetBitLength() != before.GetBitLength() ||
            std::memcmp(after.GetWriteData(), before.GetWriteData(), after.GetByteLength()) != 0)
            std::abort();
    }
    for (const auto* list : {&c->GetParts().EveryStep, &c->GetParts().OnCollision})
        for (const auto& p : *list)
            if (!(p->GetLevel() >= 0.0f && p->GetLevel() <= 1.0f)) std::abort();
    if (!std::isfinite(c->Wreck.Health)) std::abort();
    c->Update(0.04f);
    c->ResetDamages();
    return 0;
}

// Fuzz entry for a car's cockpit wiper file: any bytes as the file. The read either takes it,
// every fitted wiper within what the lens drops take, or refuses it naming the file, or finds
// no document; a taken wiper then turns between 0 and its sweep, a number throughout.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "libs/xmllib/fuzz/RamXmlDocument.h"

#include "game3d/graphic_component/cockpit/GameCockpitGraphicComponent.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

bool WithinLensWiperRange(const RenderLib::CXR_Wiper& w)
{
    const auto within = [](float v, float low, float high) { return std::isfinite(v) && v >= low && v <= high; };
    const float reach = GameCockpitGraphicComponent::kLensWiperReach;
    return within(w.m_vPivotPos.x, -1.0f, 1.0f) && within(w.m_vPivotPos.y, -1.0f, 1.0f) &&
           within(w.m_vStartPos.x, -reach, reach) && within(w.m_vStartPos.y, -reach, reach) &&
           within(w.m_vEndPos.x, -reach, reach) && within(w.m_vEndPos.y, -reach, reach) &&
           within(w.m_vMaxAngle, 0.0f, 6.2831855f) &&
           within(w.m_fSpeed, 0.0f, GameCockpitGraphicComponent::kLensWiperMaxSpeed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    static const char* const kName = "FuzzCockpitWipers.xml";
    if (!PutXmlDocument(kName, data, size)) return 0;

    GameCockpitGraphicComponent cockpit(nullptr, nullptr);
    std::string error;
    const bool taken = cockpit.LoadLensWipers(kName, &error);
    if (taken) Require(error.empty());
    if (!error.empty()) Require(!taken && error.find(kName) != std::string::npos);
    if (!taken) Require(!cockpit.GetLensWiper(0) && !cockpit.GetLensWiper(1));
    cockpit.StartWipers();
    for (int frame = 0; frame < 8; ++frame) cockpit.Update(0.0f, 0.25f, nullptr);
    for (int i = 0; i < 2; ++i)
        if (const RenderLib::CXR_Wiper* w = cockpit.GetLensWiper(i)) {
            Require(WithinLensWiperRange(*w));
            Require(w->m_bActive && std::isfinite(w->m_fAngle) && w->m_fAngle >= 0.0f && w->m_fAngle <= w->m_vMaxAngle);
        }

    CXR_RamDrive::GetInstance()->RemoveFile(kName);
    return 0;
}

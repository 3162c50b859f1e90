#include "game/overprints/DamageStatus.h"

#include <algorithm>

#include "platform/engine/Hash.h"

const char* const DamageStatus::kPartNames[kPartCount] = {
    "IMG_chassis",    "IMG_wheel_R_dx", "IMG_wheel_R_sx", "IMG_wheel_F_dx", "IMG_wheel_F_sx", "IMG_engine",
    "IMG_gearsbox",   "IMG_brake_F_sx", "IMG_brake_F_dx", "IMG_brake_R_dx", "IMG_brake_R_sx", "IMG_cooling",
    "IMG_susp_F_sx",  "IMG_susp_F_dx",  "IMG_susp_R_dx",  "IMG_susp_R_sx",  "IMG_steering",   "IMG_electronics"};

DamageStatus::DamageStatus(const char* clipName) : Widgets::Widget(clipName)
{
    m_aParts.reserve(kPartCount);
    for (const char* name : kPartNames) m_aParts.push_back({ZUN::Hash64(name), std::make_unique<Widgets::Image>(name)});
    std::sort(m_aParts.begin(), m_aParts.end(), [](const Part& a, const Part& b) { return a.id < b.id; });
}

Widgets::Image* DamageStatus::FindPart(uint64_t partId) const
{
    auto it = std::lower_bound(m_aParts.begin(), m_aParts.end(), partId, [](const Part& p, uint64_t id) { return p.id < id; });
    return it != m_aParts.end() && it->id == partId ? it->image.get() : nullptr;
}

void DamageStatus::SetPartDamage(uint64_t partId, float damage)
{
    const Level* level = nullptr;
    for (size_t i = m_aLevels.size(); i-- > 0;)
        if (m_aLevels[i].threshold <= damage) {
            level = &m_aLevels[i];
            break;
        }
    if (!level) return;
    Widgets::Image* image = FindPart(partId);
    if (!image) return;
    image->SetColor(level->colour);
}

bool DamageStatus::OnOffer(CXR_ZPlacedObj* object)
{
    // In construction order, as the names were listed.
    for (const char* name : kPartNames)
        if (Widgets::Image* image = FindPart(ZUN::Hash64(name)); image && image->Attach(object)) return true;
    return false;
}

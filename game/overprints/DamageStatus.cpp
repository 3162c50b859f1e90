/*
 * Keeps one image per car part and one per bike part, and tints both from the same damage calls.
 * Parts are addressed by the 64-bit hash of their names, and the car images are sorted by that
 * hash for lookup. Levels must be added before damage is reported, since a call that finds no
 * level changes nothing.
 */
#include "game/overprints/DamageStatus.h"

#include <algorithm>

#include "platform/engine/Hash.h"

// Each name serves twice: as the image's clip name and, hashed, as the part id SetPartDamage
// expects.
const char* const DamageStatus::kPartNames[kPartCount] = {
    "IMG_chassis",    "IMG_wheel_R_dx", "IMG_wheel_R_sx", "IMG_wheel_F_dx", "IMG_wheel_F_sx", "IMG_engine",
    "IMG_gearsbox",   "IMG_brake_F_sx", "IMG_brake_F_dx", "IMG_brake_R_dx", "IMG_brake_R_sx", "IMG_cooling",
    "IMG_susp_F_sx",  "IMG_susp_F_dx",  "IMG_susp_R_dx",  "IMG_susp_R_sx",  "IMG_steering",   "IMG_electronics"};

const DamageStatus::BikePart DamageStatus::kBikeParts[kBikePartCount] = {
    {"IMG_bike_chassis", {"IMG_chassis", nullptr}},
    {"IMG_bike_wheel_F", {"IMG_wheel_F_sx", "IMG_wheel_F_dx"}},
    {"IMG_bike_wheel_R", {"IMG_wheel_R_sx", "IMG_wheel_R_dx"}},
    {"IMG_bike_engine", {"IMG_engine", nullptr}},
    {"IMG_bike_gearsbox", {"IMG_gearsbox", nullptr}},
    {"IMG_bike_brake_F", {"IMG_brake_F_sx", "IMG_brake_F_dx"}},
    {"IMG_bike_brake_R", {"IMG_brake_R_sx", "IMG_brake_R_dx"}},
    {"IMG_bike_susp_F", {"IMG_susp_F_sx", "IMG_susp_F_dx"}},
    {"IMG_bike_susp_R", {"IMG_susp_R_sx", "IMG_susp_R_dx"}},
    {"IMG_bike_steering", {"IMG_steering", nullptr}},
    {"IMG_bike_cooling", {"IMG_cooling", nullptr}},
    {"IMG_bike_electronics", {"IMG_electronics", nullptr}}};

DamageStatus::DamageStatus(const char* clipName) : Widgets::Widget(clipName)
{
    m_aParts.reserve(kPartCount);
    for (const char* name : kPartNames) m_aParts.push_back({ZUN::Hash64(name), std::make_unique<Widgets::Image>(name)});
    // FindPart does a binary search, so the ids must be in ascending order from here on.
    std::sort(m_aParts.begin(), m_aParts.end(), [](const Part& a, const Part& b) { return a.id < b.id; });
    m_aBikeImages.reserve(kBikePartCount);
    // A missing second part gets id 0, and both reached levels start at -1, meaning no damage
    // reported yet.
    for (const BikePart& b : kBikeParts)
        m_aBikeImages.push_back({{ZUN::Hash64(b.parts[0]), b.parts[1] ? ZUN::Hash64(b.parts[1]) : 0},
                                 {-1, -1},
                                 std::make_unique<Widgets::Image>(b.image)});
    // Matches m_bBike, which starts false: the car's outline is the one shown until told
    // otherwise.
    m_oBikeOutline.SetVisible(false);
}

Widgets::Image* DamageStatus::FindBikeImage(uint64_t imageId) const
{
    for (const BikeImage& b : m_aBikeImages)
        if (b.image->GetId().Get64() == imageId) return b.image.get();
    return nullptr;
}

void DamageStatus::ShowBikeOutline(bool bike)
{
    m_bBike = bike;
    m_oCarOutline.SetVisible(!bike);
    m_oBikeOutline.SetVisible(bike);
}

Widgets::Image* DamageStatus::FindPart(uint64_t partId) const
{
    // lower_bound gives the first id not below the one asked for, which may belong to another
    // part, hence the equality test.
    auto it = std::lower_bound(m_aParts.begin(), m_aParts.end(), partId, [](const Part& p, uint64_t id) { return p.id < id; });
    return it != m_aParts.end() && it->id == partId ? it->image.get() : nullptr;
}

void DamageStatus::SetPartDamage(uint64_t partId, float damage)
{
    const Level* level = nullptr;
    // Searches from the highest level down. With thresholds 0.0, 0.3 and 0.7, a damage of 0.5
    // stops at index 1, and exactly 0.7 gives index 2.
    for (size_t i = m_aLevels.size(); i-- > 0;)
        if (m_aLevels[i].threshold <= damage) {
            level = &m_aLevels[i];
            break;
        }
    // Below every threshold the part keeps the colour it had.
    if (!level) return;
    if (Widgets::Image* image = FindPart(partId)) image->SetColor(level->colour);
    const int index = int(level - m_aLevels.data());
    for (BikeImage& b : m_aBikeImages)
        for (int i = 0; i < 2; ++i) {
            // Id 0 marks an empty slot and must never match a part.
            if (b.parts[i] != partId || partId == 0) continue;
            // The latest level replaces the old one, so a repair lowers it. If the left front
            // wheel is at 2 and the right at 0, the bike's wheel takes level 2; once the left
            // drops to 0, it takes level 0. The maximum can't be -1 here, as one side has just
            // been set.
            b.reached[i] = index;
            b.image->SetColor(m_aLevels[size_t(std::max(b.reached[0], b.reached[1]))].colour);
        }
}

// Walks the name table and not m_aParts, whose order is by hash. The first image to accept the
// object ends the search.
bool DamageStatus::OnOffer(CXR_ZPlacedObj* object)
{
    // In construction order, as the names were listed; then the bike's images and the two
    // outlines.
    for (const char* name : kPartNames)
        if (Widgets::Image* image = FindPart(ZUN::Hash64(name)); image && image->Attach(object)) return true;
    for (BikeImage& b : m_aBikeImages)
        if (b.image->Attach(object)) return true;
    return m_oCarOutline.Attach(object) || m_oBikeOutline.Attach(object);
}

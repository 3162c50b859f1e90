// The car outline of the damage indicator: each part image takes the colour of the highest
// damage level its damage has reached.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "libs/widget/Image.h"
#include "libs/widget/Widget.h"

class DamageStatus : public Widgets::Widget {
public:
    static constexpr int kPartCount = 18;
    static const char* const kPartNames[kPartCount];

    struct Level {
        uint32_t colour = 0;
        float threshold = 0.0f;
    };

    explicit DamageStatus(const char* clipName = nullptr);

    // Thresholds are expected in ascending order.
    void AddDamageLevel(float threshold, uint32_t colour) { m_aLevels.push_back({colour, threshold}); }
    // The last level at or below the damage colours the part; nothing below every level or
    // for an unknown part.
    void SetPartDamage(uint64_t partId, float damage);
    // A placed object goes to each part image in order.
    bool OnOffer(CXR_ZPlacedObj* object) override;

    // The part image of that id, or null.
    Widgets::Image* FindPart(uint64_t partId) const;
    const std::vector<Level>& GetLevels() const { return m_aLevels; }

private:
    struct Part {
        uint64_t id;
        std::unique_ptr<Widgets::Image> image;
    };
    std::vector<Part> m_aParts; // sorted by id
    std::vector<Level> m_aLevels;
};

// The vehicle outline of the damage indicator: each part image takes the colour of the highest
// damage level its damage has reached. The movie may hold two outlines, the car's
// ("MOV_repair_car", the part images by the car parts' names) and a bike's ("MOV_repair_bike",
// its own images, each standing for the car parts a bike has one of: its one front wheel for
// both front wheels, its fork for both front suspensions); the one of the vehicle's kind shows.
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
    static constexpr int kBikePartCount = 12;
    // A bike's part image and the car parts it stands for (one or two, null for none).
    struct BikePart {
        const char* image;
        const char* parts[2];
    };
    static const BikePart kBikeParts[kBikePartCount];
    static constexpr const char* kCarOutline = "MOV_repair_car";
    static constexpr const char* kBikeOutline = "MOV_repair_bike";

    struct Level {
        uint32_t colour = 0;
        float threshold = 0.0f;
    };

    explicit DamageStatus(const char* clipName = nullptr);

    // Thresholds are expected in ascending order.
    void AddDamageLevel(float threshold, uint32_t colour) { m_aLevels.push_back({colour, threshold}); }
    // The last level at or below the damage colours the part; nothing below every level or
    // for an unknown part. The bike's image standing for the part takes the highest level
    // any of its parts reached.
    void SetPartDamage(uint64_t partId, float damage);
    // Shows the bike's outline (true) or the car's.
    void ShowBikeOutline(bool bike);
    bool ShowsBikeOutline() const { return m_bBike; }
    const Widgets::Widget& GetOutline(bool bike) const { return bike ? m_oBikeOutline : m_oCarOutline; }
    // A placed object goes to each part image in order.
    bool OnOffer(CXR_ZPlacedObj* object) override;

    // The part image of that id, or null.
    Widgets::Image* FindPart(uint64_t partId) const;
    // The bike's part image of that image name id, or null.
    Widgets::Image* FindBikeImage(uint64_t imageId) const;
    const std::vector<Level>& GetLevels() const { return m_aLevels; }

private:
    struct Part {
        uint64_t id;
        std::unique_ptr<Widgets::Image> image;
    };
    struct BikeImage {
        uint64_t parts[2];
        // The highest level index each part reached, -1 for none yet.
        int reached[2];
        std::unique_ptr<Widgets::Image> image;
    };
    std::vector<Part> m_aParts; // sorted by id
    std::vector<BikeImage> m_aBikeImages; // in table order
    std::vector<Level> m_aLevels;
    Widgets::Widget m_oCarOutline{kCarOutline};
    Widgets::Widget m_oBikeOutline{kBikeOutline};
    bool m_bBike = false;
};

// How one tyre type behaves: for each terrain (collision material) and surface condition
// ("Dry", "Wet", "Rubbered") a record of its grip curves, heating, wear and dirt, with a
// default record per condition for terrains that have none of their own.
#pragma once
#include <cstdint>
#include <map>
#include <utility>

#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

namespace Physics {

inline constexpr float kTyrePi = 3.14159265358979f;

// The surface conditions a tyre record is kept for.
inline constexpr ZUN::CObjectId kDryCondition{"Dry"};
inline constexpr ZUN::CObjectId kWetCondition{"Wet"};
inline constexpr ZUN::CObjectId kRubberedCondition{"Rubbered"};

class TyreProperties {
public:
    struct GripProperties {
        // One force curve F(x) = D sin(C atan(x / S)) of the slip x.
        struct Grip {
            // The curve's amplitude D, shape C and slip scale S from the three base values:
            // a curve that peaks at (slipThreshold, peakValue) and falls toward
            // gripReduction x peakValue, or one that keeps rising through that point.
            void ComputeFinalValues();
            // Shape C = 2 - 2 asin(r) / pi of a curve of grip reduction r (the arcsine
            // clamped at its ends, so that C stays finite).
            static float ShapeOf(float gripReduction);

            float peakValue = 0.0f;     // force per unit load at the reference point
            float slipThreshold = 0.0f; // slip of the reference point
            float gripReduction = 0.0f; // sliding grip over peak grip
            float finalPeakValue = 0.0f;
            float finalSlipThreshold = 0.0f;
            float finalGripReduction = 0.0f;
            ZUN_METADATA_DECLARE(Grip);
        };
        Grip longitudinalGrip;
        Grip sideGrip;
        float coldTyreGripPercentage = 0.0f;    // 0 to 1
        float wornOutTyreGripPercentage = 0.0f; // 0 to 1
        ZUN_METADATA_DECLARE(GripProperties);
    };

    struct HeatingProperties {
        float maxHeating = 0.0f; // above 1: overheated
        float heatingSpeed = 0.0f;
        float coolingSpeed = 0.0f;
        float heatingSpeedSkidding = 0.0f;
        float coolingSpeedSkidding = 0.0f;
        ZUN_METADATA_DECLARE(HeatingProperties);
    };

    struct DecayProperties {
        float linearity = 0.0f;     // exponent of the distance wear
        float startDistance = 0.0f; // m before the tyre starts to wear
        float skidDecayFraction = 0.0f;
        float skidDecayFactor = 0.0f;
        float burnOutDecayFactor = 0.0f;
        ZUN_METADATA_DECLARE(DecayProperties);
    };

    struct DirtProperties {
        float gripPercentage = 0.0f;
        float distanceToCover = 1.0f; // m of rolling that fills a wheel with the surface's dirt
        ZUN_METADATA_DECLARE(DirtProperties);
    };

    // One tyre type on one terrain in one condition.
    struct TerrainSpecificProperties {
        // Every number of the four records: a + (b - a) x factor; the ids stay.
        void Blend(float factor, const TerrainSpecificProperties& a, const TerrainSpecificProperties& b);

        ZUN::CObjectId m_name;      // terrain (collision material) id
        ZUN::CObjectId m_condition; // condition id
        GripProperties m_grip;
        HeatingProperties m_heating;
        DecayProperties m_decay;
        DirtProperties m_dirt;
        ZUN_METADATA_DECLARE(TerrainSpecificProperties);
    };

    // The entry for a terrain in a condition, or null.
    const TerrainSpecificProperties* Find(const ZUN::CObjectId& terrain, const ZUN::CObjectId& condition) const;
    // The entry for terrains without their own in that condition, or null.
    const TerrainSpecificProperties* FindDefault(const ZUN::CObjectId& condition) const;
    // Stores a copy under its terrain and condition, over an existing one (whose address
    // stays the same).
    void Set(const TerrainSpecificProperties& entry);
    // Makes the entry for the pair the default of its condition; true (failure) when the
    // pair has none.
    bool SetDefault(const ZUN::CObjectId& terrain, const ZUN::CObjectId& condition);
    // True (failure) when the name gives the empty-name id.
    bool SetName(const char* name);
    const ZUN::CObjectId& GetId() const { return m_oId; }
    const ZUN::TString& GetName() const { return m_sName; }
    size_t GetEntryCount() const { return m_entries.size(); }
    // Calls f with every entry, in the order of their terrain and condition ids.
    template <typename F>
    void ForEachEntry(F&& f) const
    {
        for (const auto& [key, entry] : m_entries) f(entry);
    }

private:
    using Key = std::pair<uint64_t, uint64_t>;
    std::map<Key, TerrainSpecificProperties> m_entries;
    std::map<uint64_t, TerrainSpecificProperties> m_defaults;
    ZUN::CObjectId m_oId;
    ZUN::TString m_sName; // for messages
};

} // namespace Physics

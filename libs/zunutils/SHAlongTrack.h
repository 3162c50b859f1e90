// The lighting keys of a stage: spherical-harmonic probes and ambient colours placed along
// the track, read from the track's light-probe archive. The world owns one set for the race
// and hands it the scales and the position each time its lighting is refreshed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/ByteReader.h"
#include "platform/engine/Math.h"
#include "platform/render/SHFunction.h"
#include "platform/render/SHLighting.h"

namespace ZUN {
class CRenderDevice;
}

class SHAlongTrack {
public:
    // The class id the archive reader creates the set by.
    static constexpr uint32_t kClassId = 0x02C5CE6Bu;

    struct Key {
        float position = 0.0f;
        ZUN::SHLightProbe probe;
        // The ambient probe's colours in the engine's slot order 0 to 5.
        ZUN::GVector3 ambient[6];
    };

    SHAlongTrack() { Reset(); }
    // No keys, unit scales, zero offsets, no period, neither looping nor square roots.
    void Reset();

    void SetAmbientScales(const ZUN::GVector3& slot2, const ZUN::GVector3& slot3, const ZUN::GVector3& sides);
    void SetAmbientOffsets(const ZUN::GVector3& slot2, const ZUN::GVector3& slot3, const ZUN::GVector3& sides);
    void SetIntensityScales(const ZUN::GVector3& lights, const ZUN::GVector3& lightProbes);
    // At least the last key's position: a loop never ends before the last key.
    void SetPeriod(float period);
    void SetLooping(bool looping) { m_bLooping = looping; }
    void SetSquareRootColours(bool on) { m_bSquareRootColours = on; }

    // Lights the device for the position along the track: the probe and the ambient colours
    // of the two keys around it, blended by where the position lies between them, scaled and
    // offset (then square-rooted when asked). Nothing without keys.
    void Apply(ZUN::CRenderDevice* device, float position);
    // The keys Apply blended last time and how far towards the upper one (tests read them).
    int32_t GetCursor() const { return m_cursor; }

    // A key as version-1 files keep it: the lighting as spherical functions (one for all
    // channels at order 1, red, green and blue at order 3) with an intensity and the matrix
    // that turns them into place.
    struct Version1Key {
        float position = 0.0f;
        uint32_t order = 1;
        float intensity = 1.0f;
        bool flag = false;
        ZUN::GMatrix matrix = ZUN::GMatrix::IDENTITY;
        ZUN::SHFunction functions[3];
    };

    // Fills the set from its record. Version 1 keys carry turned spherical functions that
    // become probes, version 2 keys a probe, later versions a probe and six ambient colours
    // (versions 1 and 2 leave the colours black). False with a reason for damaged records
    // and keys out of position order.
    bool Read(ZUN::ByteReader& record, uint32_t version, std::string* error);
    // The bytes of a record of the version (2 or later) holding the keys.
    static std::vector<uint8_t> WriteRecord(const std::vector<Key>& keys, uint32_t version);
    // The bytes of a version-1 record holding the keys.
    static std::vector<uint8_t> WriteVersion1Record(const std::vector<Version1Key>& keys);

    // Makes the archive reader know the type (start-up; again is harmless).
    static void RegisterType();
    // The set an archive's bytes (a file) hold; null with a reason otherwise.
    static SHAlongTrack* LoadBytes(const void* data, size_t size, std::string* error);
    static SHAlongTrack* LoadFile(const char* fileName, std::string* error);
    // Gives a set from LoadBytes or LoadFile back; null is ignored.
    static void Destroy(SHAlongTrack* set);

    size_t GetKeyCount() const { return m_keys.size(); }
    const Key& GetKey(size_t i) const { return m_keys[i]; }
    float GetPeriod() const { return m_fPeriod; }
    bool IsLooping() const { return m_bLooping; }
    bool IsSquareRootColours() const { return m_bSquareRootColours; }
    const ZUN::GVector3& GetAmbientScale(int i) const { return m_ambientScale[i]; }
    const ZUN::GVector3& GetAmbientOffset(int i) const { return m_ambientOffset[i]; }
    const ZUN::GVector3& GetLightsIntensityScale() const { return m_lightsScale; }
    const ZUN::GVector3& GetLightProbesIntensityScale() const { return m_probesScale; }

private:
    bool ReadVersion1(ZUN::ByteReader& record, std::string* error);

    std::vector<Key> m_keys;
    // Slot 2, slot 3, then the four side slots 0, 1, 4 and 5.
    ZUN::GVector3 m_ambientScale[3];
    ZUN::GVector3 m_ambientOffset[3];
    ZUN::GVector3 m_lightsScale;
    ZUN::GVector3 m_probesScale;
    int32_t m_cursor = 0;
    float m_fPeriod = 0.0f;
    bool m_bLooping = false;
    bool m_bSquareRootColours = false;
};

// Start-up registration of the type with the archive reader.
void RegisterSHAlongTrackType();

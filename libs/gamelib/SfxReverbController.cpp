/*
 * Keeps a list of reverb zones along the track and tells a car which zone it is in. LoadPresets
 * fills the list from XML in file order, and Update takes a car's stage distance and passes it to
 * UpdateZone, which moves m_currentPoint through the list. That index is kept between calls, so
 * the answer depends on the earlier updates as well as on the distance. The walk compares
 * neighbouring distances without sorting, so it relies on the file listing them in ascending
 * order.
 */
#include "libs/gamelib/SfxReverbController.h"

#include <cstring>
#include <string_view>

#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/WideText.h"
#include "libs/xmllib/XmlMng.h"

ZUN_METADATA_DEFINE(SfxReverbController, "SfxReverbController")
{
    c.Member("m_presetLoaded", &SfxReverbController::m_presetLoaded);
    c.Member("m_currPosOnSpline", &SfxReverbController::m_currPosOnSpline);
    c.Member("m_currentPoint", &SfxReverbController::m_currentPoint);
}

namespace {
// The attribute's leading decimal integer (sign, digits; anything after them ignored),
// held to the 32-bit range.
int32_t LeadingInteger(const char16_t* text)
{
    if (!text) return 0;
    while (*text == u' ' || *text == u'\t') ++text;
    bool negative = false;
    if (*text == u'-' || *text == u'+') negative = *text++ == u'-';
    int64_t value = 0;
    for (; *text >= u'0' && *text <= u'9'; ++text) {
        value = value * 10 + (*text - u'0');
        // Holding the value at 2147483648 keeps the 64-bit sum from overflowing on long digit runs
        // and still lets the negative limit through: "-99999999999" gives -2147483648, the same
        // digits without the sign 2147483647.
        if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return int32_t(value);
}
} // namespace

SfxReverbController::SfxReverbController()
{
    Presets.Reserve(100);
    // The destructor unregisters only if this insertion succeeded.
    m_bPublished = GetGlobalMetadataRegistry()->InsertObject(kRegistryName, this) != nullptr;
}

SfxReverbController::~SfxReverbController()
{
    if (m_bPublished) {
        ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
        const ZUN::RegistryBinding* b = registry->Find(kRegistryName);
        // A name bound since by a later controller stays theirs.
        if (b && b->pObject == this) registry->Unregister(kRegistryName);
    }
    Presets.Clear();
}

bool SfxReverbController::LoadPresets(const char* path)
{
    if (!path || !*path) return false;
    CXR_AbsXmlMng* xml = GetXmlManager();
    CXR_XmlDoc* doc = xml->Open(path, true);
    if (!doc) return false;
    if (!xml->LoadDocument(doc, false) || !doc->GetRootElement()) {
        xml->Close(doc);
        return false;
    }
    // The old presets go only after the new document has loaded and has a root, so the earlier
    // failure returns leave them in place.
    Presets.Clear();
    const CXR_XmlElement* root = doc->GetRootElement();
    const size_t count = root->GetChildCount();
    for (size_t i = 0; i < count && i < size_t(kMaxChildren); ++i) {
        const CXR_XmlElement* child = root->GetChild(ptrdiff_t(i));
        if (!child || child->GetNameView() != u"Reverb") continue;
        char type[260];
        GenericLib::WideToNarrowCopy(type, sizeof type, child->GetAttribute(std::string_view("type")));
        ReverbPreset preset;
        preset.Type = ZUN::CObjectId(std::string_view(type, std::strlen(type)));
        // Distances are whole numbers: "250.75" is read as 250, and a null attribute text as 0.
        preset.Distance = float(LeadingInteger(child->GetAttribute(std::string_view("distance"))));
        Presets.PushBack(preset);
    }
    if (Presets.Count() > 0) m_presetLoaded = true;
    xml->Close(doc);
    return Presets.Count() > 0;
}

const ZUN::CObjectId* SfxReverbController::UpdateZone(float stageDistance)
{
    const int32_t count = int32_t(Presets.Count());
    if (count == 0) return nullptr;
    // The index survives a reload, so it may lie past the end of a shorter list; it then starts
    // again from the first zone.
    if (m_currentPoint < 0 || m_currentPoint >= count) m_currentPoint = 0;
    if (count > 1) {
        const float probe = stageDistance + kProbeAhead;
        m_currPosOnSpline = probe;
        int32_t i = m_currentPoint;
        const int32_t last = count - 1;
        // With zones at 0, 500 and 900 and the index at 0, a car at 850 probes 950: this update
        // gives zone 1 and the next zone 2. A probe back at 100 drops from zone 2 to 0 in one
        // call. A probe of exactly 500 neither enters zone 1 from below nor leaves it from above.
        if (i < last && probe > Presets[size_t(i + 1)].Distance) {
            ++i;
        } else if (i > 0 && probe < Presets[size_t(i)].Distance) {
            while (i > 0 && Presets[size_t(i)].Distance > probe) --i;
        }
        m_currentPoint = i;
    }
    // The pointer leads into the preset list, so it must not be kept across a LoadPresets call.
    return &Presets[size_t(m_currentPoint)].Type;
}

const ZUN::CObjectId* SfxReverbController::Update(const CXR_BaseVehicle* vehicle)
{
    const CXR_PlayComponent* play = vehicle ? vehicle->GetPlayComponent() : nullptr;
    if (!play) return nullptr;
    return UpdateZone(play->GetStageDistance());
}

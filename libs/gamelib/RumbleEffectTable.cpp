/*
 * Turns an effects document into curves keyed by the hash of the effect's name and keeps them in
 * one process-wide table. Load and LoadText differ in where the text comes from; both open a
 * document, parse it, hand its root to ReadRoot, mark the table loaded and close the document.
 * Find then serves the curves to the rumble manager, which also sizes its motor arrays from the
 * motor count.
 */
#include "libs/gamelib/RumbleEffectTable.h"

#include <cmath>
#include <cstdlib>

#include "libs/genericlib/WideText.h"
#include "libs/xmllib/XmlMng.h"

namespace {
bool IsElement(const CXR_XmlElement* e) { return e->GetType() == kXmlElementNode; }

float SampleValue(const CXR_XmlElement* sample)
{
    const char16_t* text = sample->GetAttribute(std::string_view("val"));
    if (!text) return 0.0f;
    char narrow[64];
    GenericLib::WideToNarrowCopy(narrow, sizeof narrow, text);
    char* end = nullptr;
    const float value = std::strtof(narrow, &end);
    // strtof leaves `end` at the start when it finds no number, so "abc" reads as 0 while "0.5x"
    // reads as 0.5. Infinities and NaN become 0 so that they cannot spread through the motor mix.
    if (end == narrow || !std::isfinite(value)) return 0.0f;
    return value;
}
} // namespace

RumbleEffectTable& RumbleEffectTable::Get()
{
    static RumbleEffectTable table;
    return table;
}

// The curves go too, so a pointer obtained from Find must not be kept across this call.
void RumbleEffectTable::Clear()
{
    m_effects.clear();
    m_motorCount = 0;
    m_loaded = false;
    m_error.clear();
}

void RumbleEffectTable::ReadRoot(const CXR_XmlElement* root)
{
    for (const CXR_XmlElement* effect = root->GetFirstChild(); effect; effect = effect->GetNextSibling()) {
        if (!IsElement(effect)) continue;
        char name[260];
        GenericLib::WideToNarrowCopy(name, sizeof name, effect->GetAttribute(std::string_view("name")));
        std::vector<Curve> channels;
        for (const CXR_XmlElement* channel = effect->GetFirstChild(); channel && channels.size() < kMaxChannels;
             channel = channel->GetNextSibling()) {
            if (!IsElement(channel)) continue;
            Curve curve;
            for (const CXR_XmlElement* sample = channel->GetFirstChild(); sample && curve.size() < kMaxSamples;
                 sample = sample->GetNextSibling())
                if (IsElement(sample)) curve.push_back(SampleValue(sample));
            // A channel without samples is stored as an empty curve, because its place in the
            // vector is its motor number.
            channels.push_back(std::move(curve));
        }
        // The count only grows here: a 2-channel effect replaced by a 1-channel one still leaves
        // it at 2.
        if (channels.size() > m_motorCount) m_motorCount = channels.size();
        m_effects[ZUN::CObjectId(std::string_view(name)).Get64()] = std::move(channels);
    }
}

bool RumbleEffectTable::Load(const char* path)
{
    CXR_XmlMng* xml = GetXmlManager();
    CXR_XmlDoc* doc = path && *path ? xml->Open(path, true) : nullptr;
    if (!doc) {
        m_error = std::string("rumble effects: no file name");
        return false;
    }
    const bool parsed = xml->Reparse(doc, false) && doc->GetRootElement();
    if (!parsed) {
        m_error = std::string("rumble effects: ") + path + " cannot be read: " + doc->GetLastError();
        xml->Close(doc);
        return false;
    }
    ReadRoot(doc->GetRootElement());
    m_loaded = true;
    m_error.clear();
    xml->Close(doc);
    return true;
}

bool RumbleEffectTable::LoadText(const char* text, size_t size)
{
    CXR_XmlMng* xml = GetXmlManager();
    CXR_XmlDoc* doc = xml->Open("rumbleEffect.tml", true);
    if (!doc) return false;
    const bool parsed = text && xml->ParseText(doc, text, size) && doc->GetRootElement();
    if (!parsed) {
        m_error = std::string("rumble effects: the text cannot be parsed: ") + doc->GetLastError();
        xml->Close(doc);
        return false;
    }
    ReadRoot(doc->GetRootElement());
    m_loaded = true;
    m_error.clear();
    xml->Close(doc);
    return true;
}

const std::vector<RumbleEffectTable::Curve>* RumbleEffectTable::Find(const ZUN::CObjectId& id) const
{
    const auto it = m_effects.find(id.Get64());
    return it == m_effects.end() ? nullptr : &it->second;
}

bool LoadRumbleEffects(const char* path) { return RumbleEffectTable::Get().Load(path); }

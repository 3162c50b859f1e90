// Reading the game configuration.
#include "libs/db/GameConfig.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "libs/db/IDataContentList.h"
#include "libs/db/XmlRecordReaders.h"
#include "libs/xmllib/XmlValueReaders.h"

namespace DB {

namespace {

// Fills the game-wide settings from an XML document and answers lookups on them. Load puts part of
// the settings back to their defaults and hands the document root to Read, which picks a reader
// for a section by its element name. The readers write straight into the fields, so a section the
// document lacks leaves its fields as they were. The constructor and destructor keep s_current,
// the pointer GetCurrent hands out.
GameConfig* s_current = nullptr;

// The walk hands out const elements while the attribute readers take non-const ones; this bridges
// the two.
CXR_XmlElement* Mutable(const CXR_XmlElement* element) { return const_cast<CXR_XmlElement*>(element); }

// A timing, scale or multiplier given as an attribute (or a child) of the element; one that
// is not a finite number is refused and the field keeps its value.
void ReadFiniteFloat(const char* name, float* out, CXR_XmlElement* element)
{
    // Reads into a copy, so that a refused value never reaches the field.
    float value = *out;
    if (!XmlReadFloatAttribute(name, &value, element)) return;
    if (std::isfinite(value)) {
        *out = value;
        return;
    }
    // Only infinities and NaNs get here, whose "%g" text is short; snprintf would cut a longer one
    // to the buffer.
    char text[16];
    std::snprintf(text, sizeof text, "%g", double(value));
    RefusedValues::Report(element, ZUN::Utf8ToUtf16(name), ZUN::Utf8ToUtf16(text), "is not a finite number");
}

void ReadSign(GameConfig::CurveSign* sign, const CXR_XmlElement* element)
{
    // The sign's attributes count only on an element that has content.
    if (!element->GetFirstChild()) return;
    XmlReadIntAttribute("SpeedDiff", &sign->SpeedDiff, Mutable(element));
    XmlReadColorAttribute("SignColor", &sign->SignColor, Mutable(element));
}

void ReadCurveSigns(GameConfig::OverprintConfig* o, const CXR_XmlElement* section)
{
    // ScaleFactor is an attribute of the section itself, yet it is read only when the section has
    // a child other than the two signs. With just SpeedBase and SpeedFaster inside, it keeps its
    // value.
    ForEachChildElement(section, [&](const CXR_XmlElement* c) {
        if (XmlIsNamed(c, u"SpeedBase")) ReadSign(&o->SpeedBase, c);
        else if (XmlIsNamed(c, u"SpeedFaster")) ReadSign(&o->SpeedFaster, c);
        else ReadFiniteFloat("ScaleFactor", &o->ScaleFactor, Mutable(section));
    });
}

void ReadShortCircuit(GameConfig::OverprintConfig* o, const CXR_XmlElement* element)
{
    CXR_XmlElement* e = Mutable(element);
    XmlReadBoolAttribute("AlphaDependsOnDamage", &o->AlphaDependsOnDamage, e);
    XmlReadBoolAttribute("FlickerTimeDependsOnDamage", &o->FlickerTimeDependsOnDamage, e);
    XmlReadBoolAttribute("StableTimeDependsOnDamage", &o->StableTimeDependsOnDamage, e);
    XmlReadIntAttribute("MinAlpha", &o->MinAlpha, e);
    XmlReadIntAttribute("MaxAlpha", &o->MaxAlpha, e);
    XmlReadIntAttribute("FadingSpeed", &o->FadingSpeed, e);
    ReadFiniteFloat("MinStableTime", &o->MinStableTime, e);
    ReadFiniteFloat("MaxStableTime", &o->MaxStableTime, e);
    ReadFiniteFloat("MinFlickerTime", &o->MinFlickerTime, e);
    ReadFiniteFloat("MaxFlickerTime", &o->MaxFlickerTime, e);
    ReadFiniteFloat("NeedleFallSpeed", &o->NeedleFallSpeed, e);
    ReadFiniteFloat("FlickerTimeMultiplier", &o->FlickerTimeMultiplier, e);
    ReadFiniteFloat("StableTimeMultiplier", &o->StableTimeMultiplier, e);
    ReadFiniteFloat("BreakGPSThreshold", &o->BreakGPSThreshold, e);
}

// "x y"; "1280.0 0.0" when the element is empty, both 0 when the text is not two numbers.
void ReadScrollingOffset(float out[2], const CXR_XmlElement* element)
{
    std::u16string_view value = element->GetValue();
    std::string text = value.empty() ? std::string("1280.0 0.0") : XmlNames::NarrowAscii(value, 255);
    // sscanf may store the first number before failing on the second, so both are reset: "640 x"
    // gives 0 and 0, not 640 and a stale value.
    if (std::sscanf(text.c_str(), "%f %f", &out[0], &out[1]) != 2) out[0] = out[1] = 0.0f;
}

// A decimal attribute; `fallback` when missing.
int32_t IntAttribute(const CXR_XmlElement* element, const char16_t* name, int32_t fallback)
{
    const char16_t* value = element->FindAttribute(std::u16string_view(name));
    if (!value) return fallback;
    // strtol stops at the first character that is no digit: "12x" gives 12. Text without a leading
    // number gives 0, not the fallback, which stands for a missing attribute only.
    return int32_t(std::strtol(XmlNames::NarrowAscii(value, 31).c_str(), nullptr, 10));
}

} // namespace

GameConfig::GameConfig()
{
    // One name exists from the start, so a "Color" for player 0 is accepted even without a
    // "ColorsCount".
    m_aPartyColorNames.PushBack(ZUN::TString("Default"));
    // The instance built last is the current one.
    s_current = this;
}

GameConfig::~GameConfig()
{
    // The two paths are raw strings this object owns, which is also why it cannot be copied.
    MemFree(m_szHumanPath);
    MemFree(m_szAIPath);
    // Destroying an instance that a later one has superseded must not clear the pointer to the
    // later one.
    if (s_current == this) s_current = nullptr;
}

GameConfig* GameConfig::GetCurrent() { return s_current; }

void GameConfig::SetDefaults()
{
    MemFree(m_szHumanPath);
    MemFree(m_szAIPath);
    // Without the nulls, the destructor or the next reset would free the same strings again.
    m_szHumanPath = nullptr;
    m_szAIPath = nullptr;
    m_1stTipKnowledge = 20;
    m_2ndTipKnowledge = 40;
    m_3rdTipKnowledge = 60;
    m_Overprint = OverprintConfig{};
    // Settings not touched in this method, such as party colours, name limits and the loading
    // screen values, survive a reload unless the file gives new ones.
    m_aDamageMultipliers.Clear();
}

bool GameConfig::Load(const char* fileName, ZUN::TString* error)
{
    // Resetting comes first, so a file that cannot be read leaves defaults here and not the paths
    // or multipliers of the previous load.
    SetDefaults();
    return ReadXmlFile(fileName, error, [&](const CXR_XmlElement* root) { Read(root); });
}

void GameConfig::Read(const CXR_XmlElement* root)
{
    // Sections may come in any order and unknown ones are skipped. A section that appears twice is
    // read twice, the later values going over the earlier.
    ForEachChildElement(root, [&](const CXR_XmlElement* section) {
        if (XmlIsNamed(section, u"OverprintConfig")) {
            ReadOverprint(section);
        } else if (XmlIsNamed(section, u"PhysicsConfig")) {
            // The || chain serves as an else-if: the first reader that recognises the child's name
            // ends it.
            for (const CXR_XmlElement* c = section->GetFirstChild(); c; c = c->GetNextSibling())
                XmlReadCStringIfNamed(&m_szHumanPath, c, u"HumanPath") || XmlReadCStringIfNamed(&m_szAIPath, c, u"AIPath");
        } else if (XmlIsNamed(section, u"Tips")) {
            for (const CXR_XmlElement* c = section->GetFirstChild(); c; c = c->GetNextSibling())
                XmlReadByteIfNamed(&m_1stTipKnowledge, c, u"m_1stTipKnowledge") ||
                    XmlReadByteIfNamed(&m_2ndTipKnowledge, c, u"m_2ndTipKnowledge") ||
                    XmlReadByteIfNamed(&m_3rdTipKnowledge, c, u"m_3rdTipKnowledge");
        } else if (XmlIsNamed(section, u"LoadingBackgroundConfig")) {
            ForEachChildElement(section, [&](const CXR_XmlElement* c) {
                // The name is cut to 256 UTF-16 units before conversion, so its UTF-8 form may
                // take more than 256 bytes.
                if (XmlIsNamed(c, u"Count")) m_iLoadingBackgroundCount = c->GetInt(0);
                else if (XmlIsNamed(c, u"Name")) m_szLoadingBackgroundName = ZUN::Utf16ToUtf8(c->GetValue().substr(0, 256));
            });
        } else if (XmlIsNamed(section, u"LoadingTipsConfig")) {
            ForEachChildElement(section, [&](const CXR_XmlElement* c) {
                // The fallbacks for empty elements repeat the initial values in the class; change
                // both together.
                if (XmlIsNamed(c, u"ScrollingSpeed")) m_fScrollingSpeed = c->GetFloat(2.0f);
                else if (XmlIsNamed(c, u"ScrollingWait")) m_fScrollingWait = c->GetFloat(0.0f);
                else if (XmlIsNamed(c, u"ScrollingOffset")) ReadScrollingOffset(m_afScrollingOffset, c);
                else if (XmlIsNamed(c, u"TipsNumber")) m_iTipsNumber = c->GetInt(1);
            });
        } else if (XmlIsNamed(section, u"PartyModeConfig")) {
            ReadPartyMode(section);
        } else if (XmlIsNamed(section, u"TeamCustomizationConfig")) {
            // The order here must match the indices used in the reader chain below, or a limit
            // lands in the wrong field.
            uint32_t* limits[] = {&m_uiDriverNameMaxLength,   &m_uiDriverSurnameMaxLength, &m_uiCodriverNameMaxLength,
                                  &m_uiCodriverSurnameMaxLength, &m_uiTeamNameMaxLength,   &m_uiNumberPlateMaxLength};
            ForEachChildElement(section, [&](const CXR_XmlElement* c) {
                XmlReadUIntIfNamed(limits[0], c, u"DriverNameMaxLength") ||
                    XmlReadUIntIfNamed(limits[1], c, u"DriverSurnameMaxLength") ||
                    XmlReadUIntIfNamed(limits[2], c, u"CodriverNameMaxLength") ||
                    XmlReadUIntIfNamed(limits[3], c, u"CodriverSurnameMaxLength") ||
                    XmlReadUIntIfNamed(limits[4], c, u"TeamNameMaxLength") ||
                    XmlReadUIntIfNamed(limits[5], c, u"NumberPlateMaxLength");
            });
            // The cut comes after all children are read: a limit of 40 becomes 31, while 0 stays
            // 0.
            for (uint32_t* limit : limits)
                if (*limit > kMaxNameLength) *limit = kMaxNameLength;
        } else if (XmlIsNamed(section, u"DamageMultipliers")) {
            ReadDamageMultipliers(section);
        } else if (XmlIsNamed(section, u"DefaultCustomGameStyleConfig")) {
            XmlReadIdAttribute(&m_oDefaultGameStyleKey, section, u"Key");
            ForEachChildElement(section, [&](const CXR_XmlElement* c) {
                XmlReadTextEntryIfNamed(&m_DefaultGameStyleName, c, u"Name") ||
                    XmlReadStringIfNamed(&m_szDefaultGameStylePreview, c, u"Preview");
            });
        } else if (XmlIsNamed(section, u"CustomPhotoAfxPresets")) {
            // Every child element becomes a preset, whatever its name, because its position is the
            // slot it belongs to. Skipping one would shift all the later slots.
            ForEachChildElement(section, [&](const CXR_XmlElement* c) {
                PhotoPreset preset;
                XmlReadIdAttribute(&preset.key, c, u"Key");
                ForEachChildElement(c, [&](const CXR_XmlElement* n) { XmlReadTextEntryIfNamed(&preset.name, n, u"Name"); });
                m_aCustomPhotoAfxPresets.PushBack(preset);
            });
        } else if (XmlIsNamed(section, u"LoadingConfig")) {
            ForEachChildElement(section, [&](const CXR_XmlElement* c) {
                if (!XmlIsNamed(c, u"PlayTimeThreshold")) return;
                // A threshold without a probability counts as 0, so no stage loads by chance below
                // it.
                float probability = 0.0f;
                XmlNodeReadFloat(&probability, c, u"StageLoadingProbability");
                // A missing "PlayTime" gives key 0, which the lookup never picks, as no play time
                // lies below 0.
                m_PlayTimeThresholds.Insert(uint32_t(IntAttribute(c, u"PlayTime", 0)), probability);
            });
        }
    });
}

void GameConfig::ReadOverprint(const CXR_XmlElement* section)
{
    CXR_XmlElement* e = Mutable(section);
    // The timings are attributes of the section, not of the child being visited. Several other
    // children only read the same attributes again, with the same result.
    ForEachChildElement(section, [&](const CXR_XmlElement* c) {
        if (XmlIsNamed(c, u"CurveSignConfig")) {
            ReadCurveSigns(&m_Overprint, c);
        } else if (XmlIsNamed(c, u"ShortCircuitConfig")) {
            ReadShortCircuit(&m_Overprint, c);
        } else {
            // The section's own timings are taken only beside some other child.
            ReadFiniteFloat("DifferenceMaxDelay", &m_Overprint.DifferenceMaxDelay, e);
            ReadFiniteFloat("OvertakeMaxDelay", &m_Overprint.OvertakeMaxDelay, e);
            ReadFiniteFloat("RetirementMaxDelay", &m_Overprint.RetirementMaxDelay, e);
            ReadFiniteFloat("RecordMaxDelay", &m_Overprint.RecordMaxDelay, e);
            XmlReadIntAttribute("TurboFloorAngle", &m_Overprint.TurboFloorAngle, e);
            XmlReadIntAttribute("TurboMaxAngle", &m_Overprint.TurboMaxAngle, e);
        }
    });
}

void GameConfig::ReadPartyMode(const CXR_XmlElement* section)
{
    ForEachChildElement(section, [&](const CXR_XmlElement* c) {
        if (XmlIsNamed(c, u"ColorsCount")) {
            int32_t n = c->GetInt(1);
            // The count is held to 0..256 and one more name is made than the count: 4 gives five
            // names, for players 0 to 4, and -3 gives one.
            if (n < 0) n = 0;
            if (n > kMaxPartyColors) n = kMaxPartyColors;
            ZUN::CGrowableArray<ZUN::TString> names;
            // The new list is built aside, so a failed reservation leaves the old names in place.
            if (!names.Reserve(size_t(n) + 1)) return;
            for (int32_t i = 0; i <= n; ++i) names.PushBack(ZUN::TString("Default"));
            // This drops names already read, so "ColorsCount" has to precede the "Color" elements
            // in the file.
            m_aPartyColorNames = std::move(names);
        } else if (XmlIsNamed(c, u"Color")) {
            // The array is sized by "ColorsCount" alone: a player outside it is not taken.
            int32_t player = IntAttribute(c, u"player", -1);
            // A missing "player" arrives as -1 and is refused here. The sign test must come before
            // the cast to size_t.
            if (player < 0 || size_t(player) >= m_aPartyColorNames.Count()) return;
            XmlReadStringAttribute(&m_aPartyColorNames[size_t(player)], c, u"name");
        }
    });
}

void GameConfig::ReadDamageMultipliers(const CXR_XmlElement* section)
{
    // A value an entry leaves out is the one the entry before it gave.
    DamageMultiplier last;
    ForEachChildElement(section, [&](const CXR_XmlElement* c) {
        if (!XmlIsNamed(c, u"DamageMultiplier")) return;
        // If one entry gives performance 0.5 and wreck 2 and the next only performance 0.8, the
        // next also has wreck 2. Values the first entry omits are 0.
        DamageMultiplier entry = last;
        // The key is the one thing not inherited; otherwise two entries could share a key and a
        // lookup by key would be ambiguous.
        entry.key = GetSharedEmptyId();
        XmlReadIdAttribute(&entry.key, c, u"key");
        XmlNodeReadFloat(&entry.performance, c, u"performance");
        XmlNodeReadFloat(&entry.graphical, c, u"graphical");
        XmlNodeReadFloat(&entry.impulse, c, u"impulse");
        XmlNodeReadFloat(&entry.wreck, c, u"wreck");
        m_aDamageMultipliers.PushBack(entry);
        last = entry;
    });
}

const ZUN::CObjectId& GameConfig::GetDamageMultiplierKey(size_t index) const
{
    // The reference points into the array, so it must not be kept across a reload, which empties
    // it.
    return index < m_aDamageMultipliers.Count() ? m_aDamageMultipliers[index].key : GetSharedEmptyId();
}

float GameConfig::GetStageLoadingProbability(uint32_t playTime) const
{
    // Relies on the map running from the lowest key up. With 3600 at 0.2 and 7200 at 0.6, a play
    // time of 0 gives 0.2, exactly 3600 gives 0.6, and 7200 or more gives 1.0, as does an empty
    // map.
    for (const auto& e : m_PlayTimeThresholds)
        if (e.key > playTime) return e.value;
    return 1.0f;
}

} // namespace DB

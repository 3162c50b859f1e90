/*
 * Fills one shared AIConfig from two XML documents, the computer drivers' parameters and the table
 * of single drivers, and answers lookups from them. Load reads both; each text goes through
 * ParseNumber, and a value that is no number or breaks its range is noted in the caller's report
 * while the stored one stays. Driver records are kept sorted by the hash of their key, so reading
 * and lookup share one search that also inserts. Loading merges into what is already held, and
 * Clear is what returns to the defaults.
 */
#include "libs/gamelib/AIConfig.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "libs/genericlib/Memory.h"
#include "libs/physics/RangeRow.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMng.h"

namespace {

std::string Narrow(std::u16string_view text, size_t maxBytes = 256) { return XmlNames::NarrowAscii(text, maxBytes); }

// Appends one line, "source: what", to the report. Callers pass their report pointer on unchecked,
// since a null one simply means nobody wants the notes.
void Note(std::string* report, const char* source, const std::string& what)
{
    if (!report) return;
    *report += source ? source : "?";
    *report += ": ";
    *report += what;
    *report += '\n';
}

// A finite number that is the whole of the text (surrounding blanks allowed).
bool ParseNumber(const std::string& text, double& out)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    // strtod leaves end at the start when it found no number, which covers empty and blank text.
    if (end == begin) return false;
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
    // Anything left after the number refuses it, so "12 " passes and "12m" does not. strtod also
    // accepts "inf" and "nan" and overflows to infinity, hence the finite test.
    if (*end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ReadValue(const CXR_XmlElement& e, double& out) { return ParseNumber(Narrow(e.GetValue(), 64), out); }

bool IsElementNamed(const CXR_XmlElement& e, const char* name)
{
    return XmlNames::EqualsUtf8(e.GetNameView(), name, true);
}

} // namespace

namespace {

std::atomic<AIConfig*> s_aiConfig{nullptr};
std::mutex s_instanceLock;

} // namespace

// Double-checked creation: once the object exists, callers get it without the lock. The acquire
// load pairs with the release store below, so a thread that sees the pointer also sees the
// finished object.
AIConfig* AIConfig::GetInstance()
{
    if (AIConfig* made = s_aiConfig.load(std::memory_order_acquire)) return made;
    std::lock_guard<std::mutex> hold(s_instanceLock);
    AIConfig* made = s_aiConfig.load(std::memory_order_relaxed);
    // Asked again under the lock: two threads may both have found null above, and the second must
    // take the first one's object. The mutex already orders this load, so relaxed is enough.
    if (!made) {
        made = MemNew<AIConfig>();
        s_aiConfig.store(made, std::memory_order_release);
    }
    return made;
}

// The pointer is emptied before the object goes, so a later GetInstance makes a new one with
// default values. Pointers handed out earlier dangle after this call.
void AIConfig::ReleaseInstance()
{
    std::lock_guard<std::mutex> hold(s_instanceLock);
    MemDeleteObject(s_aiConfig.exchange(nullptr, std::memory_order_acq_rel));
}

void AIConfig::Clear()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_params = AIParams();
    m_drivers.clear();
}

// Both results are taken before they are combined, so a missing parameter file does not keep the
// driver table from loading.
bool AIConfig::Load(std::string* report)
{
    const bool params = LoadParams(kParamsFile, report);
    const bool drivers = LoadDrivers(kDriversFile, report);
    return params && drivers;
}

// True means the document had a root, not that its values were all accepted; refusals show only in
// the report.
bool AIConfig::LoadParams(const char* path, std::string* report)
{
    ScopedXmlDocument doc(path);
    const CXR_XmlElement* root = doc.GetRoot();
    if (!root) {
        Note(report, path, "cannot be read; the AI parameters keep their values");
        return false;
    }
    ReadParams(*root, path, report);
    return true;
}

bool AIConfig::LoadDrivers(const char* path, std::string* report)
{
    ScopedXmlDocument doc(path);
    const CXR_XmlElement* root = doc.GetRoot();
    if (!root) {
        Note(report, path, "cannot be read; the driver table is left as it was");
        return false;
    }
    ReadDrivers(*root, path, report);
    return true;
}

// Rubberband and CustomRallyPars groups have their own layouts. In other groups only the element's
// name counts, so a parameter may stand in whichever of them. The lock is held for the whole pass.
void AIConfig::ReadParams(const CXR_XmlElement& root, const char* source, std::string* report)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Runs on across several Rubberband groups: a second group continues the table rather than
    // starting it again.
    int rubberBands = 0;
    for (const CXR_XmlElement* group = root.GetFirstChild(); group; group = group->GetNextSibling()) {
        if (!group->IsElement()) continue;
        if (IsElementNamed(*group, "Rubberband")) {
            for (const CXR_XmlElement* entry = group->GetFirstChild(); entry; entry = entry->GetNextSibling()) {
                if (!entry->IsElement()) continue;
                // Counted before the entry is checked, so a refused entry still uses up its place
                // and the later ones keep their level.
                const int index = rubberBands++;
                if (index >= AIParams::kRubberBandCount) {
                    Note(report, source, "Rubberband entry " + std::to_string(index + 1) + " dropped: the table holds " +
                                             std::to_string(AIParams::kRubberBandCount));
                    continue;
                }
                // Works on a copy of the stored curve: fields the entry leaves out keep their
                // values, and a bad entry changes nothing.
                AIRubberBand curve = m_params.RubberBand[index];
                bool bad = false;
                for (const CXR_XmlElement* v = entry->GetFirstChild(); v; v = v->GetNextSibling()) {
                    if (!v->IsElement()) continue;
                    float* field = IsElementNamed(*v, "MinGap")             ? &curve.MinGap
                                   : IsElementNamed(*v, "MaxGap")           ? &curve.MaxGap
                                   : IsElementNamed(*v, "MinGap_SpeedMult") ? &curve.MinGap_SpeedMult
                                   : IsElementNamed(*v, "MaxGap_SpeedMult") ? &curve.MaxGap_SpeedMult
                                                                            : nullptr;
                    if (!field) continue;
                    double x = 0.0;
                    if (!ReadValue(*v, x)) {
                        Note(report, source, "Rubberband entry " + std::to_string(index + 1) + ": " +
                                                 Narrow(v->GetNameView(), 64) + " is not a number");
                        // Reading goes on after a bad field so that the report names the others
                        // too.
                        bad = true;
                        continue;
                    }
                    *field = float(x);
                }
                // The interpolation divides by MaxGap - MinGap; the all-zero curve is the
                // default that never reaches it but at a gap of exactly 0.
                const bool allZero = curve.MinGap == 0.0f && curve.MaxGap == 0.0f;
                if (!bad && !allZero && !(curve.MaxGap > curve.MinGap)) {
                    Note(report, source, "Rubberband entry " + std::to_string(index + 1) +
                                             " refused: MaxGap must be above MinGap");
                    bad = true;
                }
                if (!bad) m_params.RubberBand[index] = curve;
            }
            continue;
        }
        if (IsElementNamed(*group, "CustomRallyPars")) {
            // Categories are appended, unlike the curves, so reading a document twice without
            // Clear adds its blocks twice.
            if (m_params.CategoryCount >= AIParams::kMaxCategories) {
                Note(report, source, "CustomRallyPars dropped: at most " + std::to_string(AIParams::kMaxCategories));
                continue;
            }
            AIRallyCategory c;
            bool bad = false;
            for (const CXR_XmlElement* v = group->GetFirstChild(); v; v = v->GetNextSibling()) {
                if (!v->IsElement()) continue;
                if (IsElementNamed(*v, "Category")) {
                    const std::string name = Narrow(v->GetValue());
                    c.Category = name.empty() ? ZUN::CObjectId() : ZUN::CObjectId(std::string_view(name));
                    continue;
                }
                // Each field has its own bit in Given, which tells a value that was read from a
                // default: the first and third fields alone give 1 | 4 = 5.
                int bit = 0;
                float* field = nullptr;
                if (IsElementNamed(*v, "RallyCurveSteerMult")) field = &c.RallyCurveSteerMult, bit = 1;
                else if (IsElementNamed(*v, "RallyHandbrakeSpeed")) field = &c.RallyHandbrakeSpeed, bit = 2;
                else if (IsElementNamed(*v, "RallyThrottleAndHandBrakeInvRadius"))
                    field = &c.RallyThrottleAndHandBrakeInvRadius, bit = 4;
                if (!field) continue;
                double x = 0.0;
                if (!ReadValue(*v, x)) {
                    Note(report, source, "CustomRallyPars: " + Narrow(v->GetNameView(), 64) + " is not a number");
                    bad = true;
                    continue;
                }
                *field = float(x);
                c.Given = uint8_t(c.Given | bit);
            }
            // The count moves only for a good block, so the next one takes the slot a bad one
            // would have had.
            if (!bad) m_params.Categories[m_params.CategoryCount++] = c;
            continue;
        }
        for (const CXR_XmlElement* v = group->GetFirstChild(); v; v = v->GetNextSibling()) {
            if (!v->IsElement()) continue;
            const std::string name = Narrow(v->GetNameView(), 128);
            const AIParams::Key* key = AIParams::FindKey(name.c_str());
            // Names the key table does not know are passed over without a note.
            if (!key) continue;
            double x = 0.0;
            if (!ReadValue(*v, x)) {
                Note(report, source, name + " is not a number; it keeps its value");
                continue;
            }
            if (key->real) {
                const Physics::RangeRow row{key->name, key->min, key->max};
                if (!row.Holds(float(x))) {
                    Note(report, source, row.Refusal(float(x)) + "; it keeps its value");
                    continue;
                }
                m_params.*(key->real) = float(x);
            } else if (key->whole) {
                // Tested before the cast, because converting a double beyond int32_t's range is
                // undefined. The cast then cuts the fraction: 2.9 is stored as 2.
                if (x < -1e6 || x > 1e6) {
                    Note(report, source, name + " is out of range; it keeps its value");
                    continue;
                }
                m_params.*(key->whole) = int32_t(x);
            } else if (key->flag) m_params.*(key->flag) = x != 0.0;
        }
    }
}

void AIConfig::ReadDrivers(const CXR_XmlElement& root, const char* source, std::string* report)
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (const CXR_XmlElement* e = root.GetFirstChild(); e; e = e->GetNextSibling()) {
        if (!e->IsElement() || !IsElementNamed(*e, "Driver")) continue;
        const char16_t* keyText = e->FindAttribute(std::string_view("key"));
        const std::string key = keyText ? Narrow(keyText, 256) : std::string();
        // Made even if all the row's values are then refused. Rows with the same key fill the same
        // record, the later value winning. The reference holds only until the next insertion, so
        // it is fetched anew for each row.
        DriverRecord& record = FindOrInsertLocked(ZUN::CObjectId::HashOf(key));
        // Qualifying paces are shares of the reference time; the throttle ramp is a share of
        // the target speed, which it divides.
        const struct {
            Physics::RangeRow row;
            float DriverRecord::*field;
        } values[] = {{{"MaxQualTimeRatio", 0.5f, 2.0f}, &DriverRecord::MaxQualTimeRatio},
                      {{"MinQualTimeRatio", 0.5f, 2.0f}, &DriverRecord::MinQualTimeRatio},
                      {{"SplineThrottle_MultTreshold", 0.001f, 1.0f}, &DriverRecord::SplineThrottle_MultTreshold}};
        for (const auto& v : values) {
            const char16_t* text = e->FindAttribute(std::string_view(v.row.key));
            if (!text) continue;
            double x = 0.0;
            if (!ParseNumber(Narrow(text, 64), x)) {
                Note(report, source, "Driver \"" + key + "\": " + v.row.key + " is not a number");
                continue;
            }
            if (!v.row.Holds(float(x))) {
                Note(report, source, "Driver \"" + key + "\": " + v.row.Refusal(float(x)) + "; it keeps its value");
                continue;
            }
            record.*(v.field) = float(x);
        }
    }
}

// The caller must hold m_lock; taking it here again would lock a mutex its own thread already has.
AIConfig::DriverRecord& AIConfig::FindOrInsertLocked(uint64_t key)
{
    auto at = std::lower_bound(m_drivers.begin(), m_drivers.end(), key,
                               [](const DriverEntry& e, uint64_t k) { return e.key < k; });
    if (at != m_drivers.end() && at->key == key) return at->record;
    // Inserting at the lower bound keeps the order the search depends on: with keys 10 and 30, key
    // 20 goes in before 30.
    return m_drivers.insert(at, DriverEntry{key, DriverRecord()})->record;
}

// Returns a copy, as a reference into the table could be moved by another thread's insertion once
// the lock is gone. An unknown key gets a default record that stays in the table and counts in
// GetDriverCount.
AIConfig::DriverRecord AIConfig::FindDriver(uint64_t key)
{
    std::lock_guard<std::mutex> hold(m_lock);
    return FindOrInsertLocked(key);
}

size_t AIConfig::GetDriverCount() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_drivers.size();
}

// Turns a gap into a speed factor. Levels outside the table use its first or last curve.
float AIConfig::EvaluateRubberBand(int level, float gap) const
{
    const int n = std::clamp(level, 0, AIParams::kRubberBandCount - 1);
    const AIRubberBand& c = m_params.RubberBand[n];
    // Below MinGap the factor is 1 whatever MinGap_SpeedMult says; that value first applies at
    // MinGap itself, so the factor may jump there.
    if (c.MinGap > gap) return 1.0f;
    if (gap > c.MaxGap) return c.MaxGap_SpeedMult;
    // Only the all-zero default reaches here without a span (at a gap of exactly 0): it
    // leaves the speed alone.
    if (!(c.MaxGap > c.MinGap)) return 1.0f;
    // With gaps 10 to 110 and factors 1.0 to 0.8, a gap of 60 gives t = 0.5 and 1.0 - 0.5 * 0.2 =
    // 0.9.
    const double t = (double(gap) - c.MinGap) / (double(c.MaxGap) - c.MinGap);
    return float(double(c.MinGap_SpeedMult) - t * (double(c.MinGap_SpeedMult) - c.MaxGap_SpeedMult));
}

/*
 * Keeps the after-effect values that camera data sets and lays them over an after-effect block.
 * Reading matches XML element names against the schema, which gives the index and the type under
 * which a text is stored. Applying goes the other way: a visitor is walked over the block, looks
 * up the value of a key by name and writes it into the member it is handed. Sections and values
 * stand in schema order, so a schema index also serves as the index into the arrays here.
 */
#include "libs/cameralib/afx/AfxParamSet.h"

#include <cstring>
#include <utility>

#include "libs/cameralib/afx/AfxTimeline.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlElement.h"

namespace cameralib {

namespace {

// Lookups return references, so a miss needs an object that outlives the call. Its type is
// kAfxEmpty, which the block reader treats like a key that data never set.
const AfxValue& EmptyValue()
{
    static const AfxValue empty;
    return empty;
}

std::string ElementName(const CXR_XmlElement& e) { return XmlNames::NarrowAscii(e.GetNameView(), 1024); }

// Stores each value data set into the block member of its key, when the types agree.
class BlockReader final : public AfxBlockVisitor {
public:
    // `only` limits the walk to one section of the schema and reads it from `single`.
    BlockReader(const AfxParamSet* set, const AfxParamSection* single = nullptr, const char* only = nullptr)
        : m_set(set), m_single(single), m_only(only)
    {
    }

    // Picks the source for the keys that follow. In single-section mode every other section leaves
    // m_current null, so Key skips its members; otherwise the schema index selects the section of
    // the set.
    void Section(const char* name) override
    {
        m_current = nullptr;
        if (m_only) {
            if (std::strcmp(name, m_only) == 0) m_current = m_single;
            return;
        }
        const int index = AfterEffectsSchema::Get().FindSection(name);
        if (m_set && index >= 0 && size_t(index) < m_set->GetSectionCount()) m_current = &m_set->GetSection(size_t(index));
    }

    void Key(const char* name, uint32_t type, void* member, Text text) override
    {
        if (!m_current || !member) return;
        const AfxValue& value = m_current->GetValue(name);
        // This test makes the result an overlay: an unset value has type kAfxEmpty, matches no key
        // type handled below, and the member keeps what the block already held.
        if (value.type != type) return;
        switch (type) {
        case kAfxBool: *static_cast<bool*>(member) = value.b; break;
        case kAfxInt: *static_cast<int32_t*>(member) = value.i; break;
        case kAfxReal: *static_cast<float*>(member) = value.f; break;
        case kAfxColour: *static_cast<ZUN::GColor*>(member) = value.colour; break;
        case kAfxText: {
            // Names are cut to what their buffers hold; data never clears a name, but an
            // empty sprite name empties its slot.
            if (text == Text::kSprite) {
                constexpr size_t kSlot = sizeof RenderLib::CXR_Flare::Flare::szName;
                char* slot = static_cast<char*>(member);
                // One byte of the slot is held back for the terminating zero. With a 32-byte slot,
                // a 40-byte name gives at most 31 bytes, cut so that no UTF-8 character is split,
                // and the memset supplies the zero.
                const size_t n = ZUN::Utf8CutPoint(value.text, kSlot - 1);
                std::memset(slot, 0, kSlot);
                std::memcpy(slot, value.text.data(), n);
                break;
            }
            ZUN::TString cut = value.text.substr(0, ZUN::Utf8CutPoint(value.text, 259));
            if (!cut.empty()) *static_cast<ZUN::TString*>(member) = std::move(cut);
            break;
        }
        default: break;
        }
    }

private:
    const AfxParamSet* m_set;
    const AfxParamSection* m_single;
    const char* m_only;
    const AfxParamSection* m_current = nullptr;
};

} // namespace

AfxParamSection::AfxParamSection(int schemaIndex) : m_schemaIndex(schemaIndex)
{
    // One value per schema key, at the key's own index. A section whose index the schema lacks
    // gets no values, which the bounds tests in GetValueAt and SetValueAt allow for.
    if (const AfxSchemaSection* schema = GetSchema()) m_values.Resize(schema->GetKeyCount());
}

// The source's controller becomes null, so the timeline is deleted by one destructor and not by
// two.
AfxParamSection::AfxParamSection(AfxParamSection&& other) noexcept
    : m_schemaIndex(other.m_schemaIndex), m_values(std::move(other.m_values)),
      m_pController(std::exchange(other.m_pController, nullptr))
{
}

AfxParamSection& AfxParamSection::operator=(AfxParamSection&& other) noexcept
{
    if (this != &other) {
        // SetController deletes the timeline this section owned before it takes over the one the
        // source gives up.
        SetController(std::exchange(other.m_pController, nullptr));
        m_schemaIndex = other.m_schemaIndex;
        m_values = std::move(other.m_values);
    }
    return *this;
}

AfxParamSection::~AfxParamSection() { SetController(nullptr); }

const AfxSchemaSection* AfxParamSection::GetSchema() const
{
    const AfterEffectsSchema& schema = AfterEffectsSchema::Get();
    return m_schemaIndex >= 0 && size_t(m_schemaIndex) < schema.GetSectionCount()
               ? &schema.GetSection(size_t(m_schemaIndex))
               : nullptr;
}

const AfxValue& AfxParamSection::GetValue(const char* key) const
{
    const AfxSchemaSection* schema = GetSchema();
    const int index = schema ? schema->FindKey(key) : -1;
    return index < 0 ? EmptyValue() : GetValueAt(size_t(index));
}

const AfxValue& AfxParamSection::GetValueAt(size_t index) const
{
    return index < m_values.Count() ? m_values[index] : EmptyValue();
}

void AfxParamSection::SetValueAt(size_t index, const AfxValue& value)
{
    if (index < m_values.Count()) m_values[index] = value;
}

void AfxParamSection::SetController(AfxTimeline* controller)
{
    // Setting the controller already held must do nothing: without this test it would be deleted
    // and then stored as a dangling pointer.
    if (m_pController == controller) return;
    MemDeleteObject(m_pController);
    m_pController = controller;
}

void AfxParamSection::ReadElement(const CXR_XmlElement& element, const CXR_SampledSpline* trackSpline)
{
    const AfxSchemaSection* schema = GetSchema();
    if (!schema) return;
    for (const CXR_XmlElement* child = element.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (!child->IsElement()) continue;
        const std::string name = ElementName(*child);
        if (XmlNames::EqualsUtf8(child->GetNameView(), "SplineController", true)) {
            // The old controller goes first, so a failed allocation leaves the section without
            // one, and of several such children the last wins. The timeline reads its samples
            // through this same method, with sections of the same schema index.
            SetController(nullptr);
            if (AfxTimeline* timeline = MemNew<AfxTimeline>(m_schemaIndex, trackSpline)) {
                SetController(timeline);
                timeline->ReadElement(*child);
            }
        }
        const int key = schema->FindKey(name.c_str());
        if (key < 0) continue;
        const CXR_XmlElement* first = child->GetFirstChild();
        // The value is taken from the first child node alone. An element without content, or one
        // that starts with a nested element, leaves the key as it was.
        if (!first || !first->IsText()) continue;
        AfxValue value;
        const std::string text = ZUN::Utf16ToUtf8(first->GetTextView());
        // The schema key supplies the type to parse as. A text that fails to parse keeps the
        // earlier value, and a repeated key overwrites it.
        if (value.Parse(text.c_str(), schema->GetKey(size_t(key)).value.type)) SetValueAt(size_t(key), value);
    }
}

AfxParamSet::AfxParamSet()
{
    const size_t count = AfterEffectsSchema::Get().GetSectionCount();
    m_sections.Reserve(count);
    // Section i is built for schema section i; FindSection and the block reader index the array on
    // that basis.
    for (size_t i = 0; i < count; ++i) m_sections.EmplaceBack(int(i));
}

AfxParamSection* AfxParamSet::FindSection(const char* name)
{
    const int index = AfterEffectsSchema::Get().FindSection(name);
    return index >= 0 && size_t(index) < m_sections.Count() ? &m_sections[size_t(index)] : nullptr;
}

void AfxParamSet::ReadElement(const CXR_XmlElement& element, const CXR_SampledSpline* trackSpline)
{
    for (const CXR_XmlElement* child = element.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (!child->IsElement()) continue;
        // A section element that occurs twice is read into the same section, so the second adds to
        // the first and wins for keys both set.
        if (AfxParamSection* section = FindSection(ElementName(*child).c_str())) section->ReadElement(*child, trackSpline);
    }
}

void AfxParamSet::ApplyTo(RenderLib::CXR_AfterEffectsConfig& block) const
{
    BlockReader reader(this);
    WalkAfterEffects(block, reader);
}

void ReadClutSample(const AfxParamSection& values, RenderLib::CXR_Bloom::CLUTParamGroup& record)
{
    RenderLib::CXR_AfterEffectsConfig block;
    // The walk needs a whole block, so the record is lent to a temporary one. Copying it in first
    // lets keys that data left unset keep the record's values.
    block.m_Bloom.m_CLUT = record;
    BlockReader reader(nullptr, &values, "CLUT");
    WalkAfterEffects(block, reader);
    record = std::move(block.m_Bloom.m_CLUT);
}

} // namespace cameralib

// The names under which camera data sets after-effect parameters: twelve sections, each an
// ordered list of typed keys. A section's position and a key's position in its section are
// the indices under which every virtual camera stores its values; a key's type decides how
// a data text is read. Built once, from a default block, and only read afterwards.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

namespace RenderLib {
class CXR_AfterEffectsConfig;
}

namespace cameralib {

// Type codes of after-effect values as the data numbers them; 0 is the empty value.
enum AfxValueType : uint32_t {
    kAfxEmpty = 0,
    kAfxBool = 1,
    kAfxInt = 2,
    kAfxReal = 6,
    kAfxText = 9,
    kAfxColour = 10,
    kAfxVector2 = 11,
    kAfxVector3 = 12,
    kAfxVector4 = 13,
};

struct AfxValue {
    uint32_t type = kAfxEmpty;
    bool b = false;
    int32_t i = 0;
    float f = 0.0f;
    ZUN::GColor colour{};
    float v[4] = {0, 0, 0, 0};
    ZUN::TString text;

    // Reads a data text as a value of the type. Colours are "R,G,B,A" (missing parts 0,
    // each limited to 0..255), vectors "x,y[,z[,w]]" (missing parts 0); the other types
    // read as the engine's variants do. False, the value unchanged, when the text does not
    // read as that type.
    bool Parse(const char* text, uint32_t valueType);
};

class AfxSchemaSection {
public:
    static constexpr size_t kNameSize = 64;
    struct Key {
        char name[kNameSize] = {};
        AfxValue value;
    };

    explicit AfxSchemaSection(const char* name = "");
    const char* GetName() const { return m_name; }
    // Appends a key (no test for a key of the same name).
    void SetKey(const char* name, const AfxValue& value);
    // The key's index, or -1.
    int FindKey(const char* name) const;
    size_t GetKeyCount() const { return m_keys.Count(); }
    const Key& GetKey(size_t index) const { return m_keys[index]; }

private:
    char m_name[kNameSize] = {};
    ZUN::CGrowableArray<Key> m_keys;
};

class AfterEffectsSchema {
public:
    // The one schema of the program, built on first use.
    static const AfterEffectsSchema& Get();

    // Empties the schema and writes a default block into it.
    void Build();
    AfxSchemaSection* AddSection(const char* name);
    // The section's index, or -1.
    int FindSection(const char* name) const;
    size_t GetSectionCount() const { return m_sections.Count(); }
    const AfxSchemaSection& GetSection(size_t index) const { return m_sections[index]; }

private:
    ZUN::CGrowableArray<AfxSchemaSection> m_sections;
};

// Walks an after-effect block section by section and key by key, in schema order, handing
// over each key's member of the block. The schema build and the block reader both walk it, so the two never differ.
class AfxBlockVisitor {
public:
    enum class Text { kNone, kName, kSprite };
    virtual ~AfxBlockVisitor() = default;
    virtual void Section(const char* name) = 0;
    // `member` points at a bool, int32_t, float, ZUN::GColor or text by the type: a
    // ZUN::TString for a name that data cannot clear, the 32-character array of a flare
    // slot for a sprite name.
    virtual void Key(const char* name, uint32_t type, void* member, Text text) = 0;
};
void WalkAfterEffects(RenderLib::CXR_AfterEffectsConfig& block, AfxBlockVisitor& visitor);

// Fills a schema with the sections and keys of a block.
class AfxBlockWriter final : public AfxBlockVisitor {
public:
    explicit AfxBlockWriter(AfterEffectsSchema& schema) : m_schema(schema) {}
    void WriteBlock(RenderLib::CXR_AfterEffectsConfig& block) { WalkAfterEffects(block, *this); }
    void Section(const char* name) override;
    void Key(const char* name, uint32_t type, void* member, Text text) override;

private:
    AfterEffectsSchema& m_schema;
    AfxSchemaSection* m_pSection = nullptr;
};

} // namespace cameralib

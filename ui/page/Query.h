// A query of a page: a path over the program's named objects ("Race.Standings/Driver"),
// compiled in the context of its first evaluation and kept compiled. Text, combo, bitmap and
// meta-container widgets and the effect behaviour read their values through one; page
// documents write it as text (value type "UIQuery").
#pragma once
#include <cstddef>
#include <memory>

#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataObjectList.h"
#include "libs/genericlib/MetadataPath.h"
#include "platform/engine/String.h"

namespace ZUN {
class CXR_MetadataRegistryContext;
}

namespace UI {

class Query {
public:
    // The longest text a result is turned into, terminator included.
    static constexpr size_t kResultTextSize = 512;

    Query() = default;
    explicit Query(const char* source) { SetSource(source); }
    // A copy takes the source only: it compiles again at its first evaluation.
    Query(const Query& other) { SetSource(other.m_sSource.c_str()); }
    Query& operator=(const Query& other)
    {
        if (this != &other) SetSource(other.m_sSource.c_str());
        return *this;
    }
    ~Query();

    // A new source is compiled again at the next evaluation.
    void SetSource(const char* source);
    const ZUN::TString& GetSource() const { return m_sSource; }
    bool IsEmpty() const { return m_sSource.empty(); }
    bool IsCompiled() const { return m_bCompiled; }

    // Fills `results` (emptied first) with what the path reaches. An empty query is never
    // evaluated and gives nothing. A path whose first name is not published yet does not
    // compile and is tried again at the next evaluation; once compiled the path stays as it
    // is, whatever context later evaluations pass. False when nothing could be evaluated.
    bool Evaluate(MetadataObjectList& results, ZUN::CXR_MetadataRegistryContext* context);

    // The text of result `index` through its value class (the empty text for a record or
    // beyond the results), at most kResultTextSize - 1 characters.
    static ZUN::TString ResultText(const MetadataObjectList& results, size_t index);
    // The same into `out`, reusing its storage.
    static void ResultText(const MetadataObjectList& results, size_t index, ZUN::TString& out);
    // The result read as a float: numbers of any width and flags; 0 for anything else.
    static float ResultFloat(const MetadataObjectList& results, size_t index);

private:
    ZUN::TString m_sSource;
    std::unique_ptr<MetadataPath> m_pPath;
    bool m_bCompiled = false;
};

// The "UIQuery" value type: compares sources as text, reads a source from text and writes
// it back.
ZUN::Metadata::Class* GetQueryTypeHandler();

} // namespace UI

template <>
struct ZUN::Metadata::ClassOf<UI::Query> {
    static Class* Get() { return UI::GetQueryTypeHandler(); }
};

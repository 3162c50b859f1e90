// Query paths over published objects: "Controller/Standings", "Results/Result[2]",
// "Drivers/Driver[Nation='ITA' AND NOT Rank>3]". The first name is an object published in
// a registry context; each later one a reflected member, optionally filtered by a bracketed
// condition. Evaluating a path lists the member values or records it reaches, depth-first
// in array order.
//
//   MetadataPath path;
//   MetadataObjectList found;
//   if (path.ParseRegistered("Drivers/Driver[Rank<4]") && path.Evaluate(found))
//       for (size_t i = 0; i < found.GetCount(); ++i) use(static_cast<Driver*>(found.GetObject(i)));
//
// A malformed path (unknown member, unbalanced bracket or parenthesis, unknown operator,
// overlong name) does not compile: ParseRegistered and Construct answer false, GetError
// tells why, and the assertion hook hears of it. A root name that is not published is not
// an error: the path simply reaches nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "libs/genericlib/MetadataCondition.h"
#include "libs/genericlib/MetadataObjectList.h"
#include "platform/engine/String.h"

namespace ZUN {
class CXR_MetadataRegistryContext;
namespace Metadata {
class Class;
struct Property;
} // namespace Metadata
} // namespace ZUN

// One segment of a path: a member name and the text between its brackets.
struct MetadataPathSegment {
    // Longer names are refused rather than cut (they could only ever name another member).
    static constexpr size_t kMaxNameLength = 127;

    std::string_view name;
    std::string_view condition;
    bool hasCondition = false;

    // Splits the next segment off `rest`. The name is empty when the path has ended. False
    // with a message for a malformed segment ("[" without "]", "]" without "[", text after
    // "]", an empty name in the middle of a path, an overlong name).
    static bool Split(std::string_view& rest, MetadataPathSegment& segment, ZUN::TString& error);
};

class MetadataPath {
public:
    MetadataPath() = default;
    ~MetadataPath() { Reset(); }
    MetadataPath(const MetadataPath&) = delete;
    MetadataPath& operator=(const MetadataPath&) = delete;

    // Compiles a path whose first segment names an object published in the context (the
    // global registry when null). False when the name is not published there or in a
    // parent, or when the rest of the path is malformed.
    bool ParseRegistered(const char* path, ZUN::CXR_MetadataRegistryContext* context = nullptr);
    // Compiles a path of members only, against a class; it is evaluated from an explicit
    // root object.
    bool Construct(const char* path, const ZUN::Metadata::Class* cls);

    // Fills `out` with what the path reaches from the root object (the published object
    // when none is given). False, with `out` untouched, when the path did not compile; false
    // with `out` empty when the published object is gone or was re-bound to an object of
    // another class.
    bool Evaluate(MetadataObjectList& out, void* root = nullptr) const;

    void Reset();
    bool IsValid() const { return m_bValid; }
    uint64_t GetRootId() const { return m_hRootId; }
    const ZUN::TString& GetRootName() const { return m_szRootName; }
    ZUN::CXR_MetadataRegistryContext* GetContext() const { return m_pContext; }
    size_t GetStepCount() const;
    // Why the last compilation failed ("" after a success).
    const ZUN::TString& GetError() const { return m_szError; }

private:
    struct Step;
    bool CompileSteps(std::string_view rest, const ZUN::Metadata::Class* cls);
    bool Fail(ZUN::TString message);
    bool Walk(const Step* step, void* object, MetadataObjectList& out) const;

    Step* m_pFirstStep = nullptr;
    bool m_bValid = false;
    uint64_t m_hRootId = 0;
    ZUN::TString m_szRootName;
    ZUN::CXR_MetadataRegistryContext* m_pContext = nullptr;
    const ZUN::Metadata::Class* m_pRootClass = nullptr; // the class the steps were compiled against
    ZUN::TString m_szError;
};

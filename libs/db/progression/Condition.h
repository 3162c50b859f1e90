// Conditions of the unlockables: trees of tests over the live statistics, read from XML
// by class name. Other readers (the co-driver's message groups) build trees here too.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Registry.h"
#include "platform/engine/String.h"
#include "platform/engine/Variant.h"

class CXR_XmlElement;
namespace ZUN::Metadata {
class Class;
}

namespace dblib {

class UnlockableMng;
class Condition;

// Descriptions of what the conditions with "FillInfo" tested, for the pages that show why.
using InfoList = ZUN::CGrowableArray<ZUN::GVariant>;
// What a query condition reaches, gathered by Collect.
using OperandText = ZUN::TFixedStringA<32>;
struct ReachedObject {
    void* pObject = nullptr;
    const ZUN::Metadata::Class* pClass = nullptr;
};
struct CollectLists {
    ZUN::CGrowableArray<OperandText> operands;
    ZUN::CGrowableArray<Condition*> conditions;
    ZUN::CGrowableArray<ReachedObject> reached;
};

// What a load of condition trees could not take, kept for the caller to pass on.
class LoadReport {
public:
    void Add(ZUN::TString message) { m_messages.PushBack(std::move(message)); }
    size_t GetCount() const { return m_messages.Count(); }
    const ZUN::TString& GetAt(size_t index) const { return m_messages[index]; }
    void Clear() { m_messages.Clear(); }

private:
    ZUN::CGrowableArray<ZUN::TString> m_messages;
};

// Carried down a tree being read: how deep it is and where to report.
struct LoadContext {
    // Deeper trees are cut: a data file must not be able to exhaust the stack.
    static constexpr int kMaxDepth = 64;
    int iDepth = 0;
    LoadReport* pReport = nullptr;
    void Report(ZUN::TString message)
    {
        if (pReport) pReport->Add(std::move(message));
    }
};

class Condition {
public:
    virtual ~Condition() = default;
    // Whether the condition holds; appends descriptions to `info` when asked to.
    virtual bool Evaluate(InfoList* info) = 0;
    // Appends the query conditions that reach data now; returns how many did.
    virtual uint32_t Collect(CollectLists& lists) { return 0; }
    virtual void LoadFromXml(const CXR_XmlElement* element, LoadContext& context) = 0;
    virtual void SetManager(UnlockableMng* manager) {}
    // Drops what the condition compiled; the next evaluation compiles again.
    virtual void Reset() {}
};

// The registry of condition classes, keyed by the 32-bit hash of their class names.
using ConditionRegistry = ZUN::TRegistry<Condition, uint32_t>;

// The class name of an element as the registries key it: narrow, at most 127 characters.
uint32_t ElementClassKey(const CXR_XmlElement* element);
// A condition of the element's class read from the element; null for a class no one
// registered (skipped without a message) or a tree nested too deep (reported).
Condition* CreateCondition(const CXR_XmlElement* element, LoadContext& context);
Condition* CreateCondition(const CXR_XmlElement* element);
// Whether the attribute equals "true" in any letter case.
bool ReadTrueAttribute(const CXR_XmlElement* element, const char* name);
// The attribute as narrow text ("" when missing).
ZUN::TString ReadAttribute(const CXR_XmlElement* element, const char* name);

} // namespace dblib

namespace dblib {
// Faults the conditions meet while the game runs (an operand a numeric test cannot read),
// each told once; the tools and the log read them.
LoadReport& GetRuntimeReport();
} // namespace dblib

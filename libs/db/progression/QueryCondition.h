// Tests what a metadata query reaches in the live statistics: an aggregate of the values
// compared with an operand ("GameStats_StatsContainer/Race/Position" less than "4"), a
// text, an enumeration item, a flag or an id by name.
#pragma once
#include <cstdint>
#include <string>

#include "libs/db/progression/Condition.h"
#include "libs/genericlib/MetadataObjectList.h"
#include "libs/genericlib/MetadataPath.h"

namespace dblib {

class QueryCondition : public Condition {
public:
    enum Aggregation : int32_t { kAggregateNone = 0, kAggregateSum = 1, kAggregateMax = 2, kAggregateMin = 3, kAggregateCount = 4 };
    enum Comparison : int32_t {
        kCompareNone = 0,
        kCompareGreater = 1,
        kCompareGreaterOrEqual = 2,
        kCompareLess = 3,
        kCompareLessOrEqual = 4,
        kCompareEquals = 5,
    };

    bool Evaluate(InfoList* info) override;
    uint32_t Collect(CollectLists& lists) override;
    void LoadFromXml(const CXR_XmlElement* element, LoadContext& context) override;
    void Reset() override;

    // Sets what the file would; used by code that builds conditions itself.
    void Set(const char* query, const char* operand, const char* aggregation, const char* comparison);

    int32_t GetAggregation() const { return m_iAggregation; }
    int32_t GetComparison() const { return m_iComparison; }
    const ZUN::TString& GetQuery() const { return m_szQuery; }
    const ZUN::TString& GetOperand() const { return m_szOperand; }
    bool IsCompiled() const { return m_bCompiled; }

private:
    void Compile();
    void SetOperand(const ZUN::TString& operand);
    // An operand the numeric test cannot read: false, told once per condition.
    bool RefuseOperand(const char* kind);

    int32_t m_iAggregation = kAggregateNone;
    int32_t m_iComparison = kCompareNone;
    ZUN::TString m_szOperand;
    ZUN::TString m_szQuery;
    MetadataPath m_oQuery;
    MetadataObjectList m_oResults;
    bool m_bCompiled = false;
    bool m_bFillInfo = false;

    // The operand read once for each kind of test.
    std::u16string m_wOperand;
    int32_t m_iOperand = 0;
    double m_dOperand = 0.0;
    uint64_t m_uiOperandHash = 0;
    bool m_bIntOperand = false;
    bool m_bFloatOperand = false;
    bool m_bTrueOperand = false;
    bool m_bOperandReported = false;
};

} // namespace dblib

// What the menu record tests compare a record's class with: each member's name, kind,
// member class, value class, marks and element count on a fresh record, in member order.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/Metadata.h"

namespace dataviewtest {

struct MemberSpec {
    const char* name;
    int32_t type;
    const char* memberClass; // null: none
    const char* valueClass;  // null: none
    bool pointer = false;
    bool dynamic = false;
    size_t elements = 1; // characters of a text in place; an array's count on a fresh record
};

constexpr int32_t kInt = 0, kFloat = 1, kBool = 2, kShort = 4, kString = 6, kWString = 7, kStruct = 8, kEnum = 9;

inline MemberSpec Int(const char* n) { return {n, kInt, nullptr, "GInt"}; }
inline MemberSpec Bool(const char* n) { return {n, kBool, nullptr, "GBool"}; }
inline MemberSpec Float(const char* n) { return {n, kFloat, nullptr, "GReal"}; }
inline MemberSpec Short(const char* n) { return {n, kShort, nullptr, "GInt16"}; }
inline MemberSpec Id(const char* n) { return {n, kStruct, "CObjectId", "CObjectId"}; }
inline MemberSpec Text(const char* n) { return {n, kStruct, "TextEntry", nullptr}; }
inline MemberSpec StringPointer(const char* n) { return {n, kString, nullptr, "GChar*", true}; }
inline MemberSpec Chars(const char* n, size_t count) { return {n, kString, nullptr, "GChar*", false, false, count}; }
inline MemberSpec WideChars(const char* n, size_t count) { return {n, kWString, nullptr, "GWChar*", false, false, count}; }
inline MemberSpec Record(const char* n, const char* cls) { return {n, kStruct, cls, nullptr}; }
inline MemberSpec Growable(const char* n, const char* cls) { return {n, kStruct, cls, nullptr, false, true, 0}; }
// The enumeration members convert through the enumeration handler and the state table.
inline MemberSpec State(const char* n) { return {n, kEnum, nullptr, "(enum)"}; }
inline MemberSpec PhotoState(const char* n) { return {n, kEnum, nullptr, "(enum)"}; }

inline std::string NameOf(const ZUN::Metadata::Type* type) { return type ? type->GetName() : "(none)"; }

// The record's class lists exactly these members, none saved, and no instancer or action.
template <typename R>
void ExpectRecord(const char* className, const std::vector<MemberSpec>& members)
{
    SCOPED_TRACE(className);
    const ZUN::Metadata::Class* cls = R::GetMetaClass();
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->GetName(), className);
    EXPECT_EQ(cls->GetId().Get64(), ZUN::CObjectId(className).Get64());
    EXPECT_EQ(cls->GetParent(), nullptr);
    EXPECT_EQ(cls->GetInstancer(), nullptr) << "holders make records";
    EXPECT_EQ(cls->GetActionCount(), 0u);
    EXPECT_EQ(cls->GetByteSize(), sizeof(R));
    ASSERT_EQ(size_t(cls->GetOwnPropertyCount()), members.size());
    const R record{};
    for (size_t i = 0; i < members.size(); ++i) {
        const MemberSpec& m = members[i];
        const ZUN::Metadata::Property& p = cls->GetOwnProperties()[i];
        SCOPED_TRACE(m.name);
        EXPECT_STREQ(p.szName, m.name);
        EXPECT_EQ(int32_t(p.eType), m.type);
        EXPECT_EQ(NameOf(p.psStruct), m.memberClass ? m.memberClass : "(none)");
        if (m.type == kEnum) {
            EXPECT_EQ(p.pValueClass, ZUN::Metadata::GetEnumTypeHandler());
            EXPECT_NE(p.psEnum, nullptr);
        } else {
            EXPECT_EQ(NameOf(p.pValueClass), m.valueClass ? m.valueClass : "(none)");
        }
        EXPECT_EQ(p.bPointer, m.pointer);
        EXPECT_EQ(p.bDynamicArray, m.dynamic);
        EXPECT_FALSE(p.bSaved);
        EXPECT_EQ(p.ucMark, 0);
        EXPECT_NE(p.pAccessor, nullptr);
        // Arrays report what the record holds; the rest their element (or character) count.
        EXPECT_EQ(p.bDynamicArray ? p.GetElementCount(&record) : size_t(p.iCardinality), m.elements);
    }
}

} // namespace dataviewtest

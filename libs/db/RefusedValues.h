// The values the database's readers refuse while its files are read: a value out of its
// range leaves its field as it was, and the load that listens reports it with its file.
#pragma once
#include <string_view>

#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/String.h"

class CXR_XmlElement;

namespace DB {

// Listens to the reads of this thread while the object lives: each entry names the record,
// the key, the text found and why it was refused. Logs nest: the innermost takes the reports.
class RefusedValues {
public:
    RefusedValues();
    ~RefusedValues();
    RefusedValues(const RefusedValues&) = delete;
    RefusedValues& operator=(const RefusedValues&) = delete;

    const ZUN::CGrowableArray<ZUN::TString>& GetEntries() const { return m_aEntries; }

    // Reports the value under `key` of the element `record` (the parent of a child value,
    // the element carrying an attribute), named by its "Key" when it has one; nothing when
    // no log listens on this thread.
    static void Report(const CXR_XmlElement* record, std::u16string_view key, std::u16string_view text,
                       const char* why);

private:
    RefusedValues* m_pOuter;
    ZUN::CGrowableArray<ZUN::TString> m_aEntries;
};

} // namespace DB

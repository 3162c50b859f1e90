// The log of refused values, one chain per thread: the loading worker and the main thread
// never see each other's reports.
#include "libs/db/RefusedValues.h"

#include "libs/xmllib/XmlElement.h"

namespace DB {

namespace {

thread_local RefusedValues* t_listening = nullptr;

// A name or value as the report shows it: cut short, whole characters only.
ZUN::TString Shown(std::u16string_view text, size_t maxCharacters)
{
    return ZUN::Utf16ToUtf8(text.substr(0, ZUN::Utf16CutPoint(text, maxCharacters)));
}

ZUN::TString Quoted(std::u16string_view text) { return "\"" + Shown(text, 40) + "\""; }

} // namespace

RefusedValues::RefusedValues() : m_pOuter(t_listening) { t_listening = this; }

RefusedValues::~RefusedValues() { t_listening = m_pOuter; }

void RefusedValues::Report(const CXR_XmlElement* record, std::u16string_view key, std::u16string_view text,
                           const char* why)
{
    RefusedValues* log = t_listening;
    if (!log) return;
    ZUN::TString entry;
    if (record) {
        entry = Shown(record->GetName(), 60);
        const char16_t* id = record->FindAttribute(std::u16string_view(u"Key"));
        if (!id) id = record->FindAttribute(std::u16string_view(u"key"));
        if (id) entry += " " + Quoted(id);
        entry += ": ";
    }
    entry += Shown(key, 60) + " " + Quoted(text) + " " + why;
    log->m_aEntries.PushBack(std::move(entry));
}

} // namespace DB

/*
 * Loads the unlockables and checks them as game events are reported. Each one gets this manager
 * before it is added, so that its conditions can ask about the others. NotifyEvent counts the
 * event, checks the matching unlockables and tells the listeners about each new unlock.
 */
#include "libs/db/progression/UnlockableMng.h"

#include <cstring>

#include "libs/xmllib/XmlMng.h"

namespace dblib {

bool UnlockableMng::LoadFromFile(const char* path, ZUN::TString* o_error)
{
    CXR_XmlMng* xml = GetXmlManager();
    CXR_XmlDoc* doc = xml->Open(path, true);
    bool loaded = doc && xml->LoadDocument(doc, false) && doc->GetRootElement();
    if (loaded) {
        LoadFromXml(doc->GetRootElement());
    } else if (o_error) {
        *o_error = ZUN::TString(path) + ": the achievements could not be read";
    }
    // Reached on success and failure alike, so the document is closed even when it could not be
    // read, and doc may be null here.
    xml->Close(doc);
    return loaded;
}

void UnlockableMng::LoadFromXml(const CXR_XmlElement* root)
{
    if (!root) return;
    LoadContext context;
    context.pReport = &m_report;
    for (const CXR_XmlElement* child = root->GetFirstChild(); child; child = child->GetNextSibling()) {
        Unlockable* unlockable = CreateUnlockable(child, context);
        if (!unlockable) continue;
        unlockable->SetManager(this);
        Add(unlockable);
    }
}

void UnlockableMng::NotifyEvent(const char* event, bool resetQueries)
{
    const std::string_view name(event ? event : "");
    RecordEvent(name);
    // Unlockables added while the event is checked wait for the next event.
    const size_t count = m_items.Count();
    // Repeats so that chains resolve within one event. If A needs B but stands before it, pass one
    // unlocks B, pass two unlocks A, and pass three changes nothing and ends the loop.
    bool changed = true;
    while (changed) {
        changed = false;
        for (size_t i = 0; i < count && i < m_items.Count(); ++i) {
            Unlockable* unlockable = m_items[i];
            const ZUN::TString& context = unlockable->GetContext();
            if (!context.empty() && context != name) continue;
            bool wasUnlocked = unlockable->IsUnlocked();
            // Also asks IsUnlocked(), because an overridden Check() may unlock without returning
            // true. Comparing with the earlier state tells listeners once per unlock.
            bool unlocked = unlockable->Check() || unlockable->IsUnlocked();
            if (unlocked && !wasUnlocked) {
                NotifyAll(&IUnlockableListener::OnUnlockableUnlocked, unlockable);
                changed = true;
            }
            if (resetQueries && unlockable->GetRootCondition()) unlockable->GetRootCondition()->Reset();
        }
    }
}

bool UnlockableMng::IsUnlockedById(const ZUN::CObjectId& id) const
{
    for (const Unlockable* unlockable : m_items)
        if (unlockable->GetId() == id) return unlockable->IsUnlocked();
    return false;
}

// Clears only the unlocked flags; the event counts stay.
void UnlockableMng::ResetAll()
{
    for (Unlockable* unlockable : m_items) unlockable->Lock();
}

void UnlockableMng::RecordEvent(std::string_view event)
{
    for (ReportedEvent& reported : m_reported)
        if (reported.name == event) {
            ++reported.count;
            return;
        }
    // Once 64 names are kept, a new one is dropped, while known names go on counting above.
    if (m_reported.size() < kMaxReportedNames) m_reported.push_back({std::string(event), 1});
}

uint32_t UnlockableMng::GetReportedCount(std::string_view event) const
{
    for (const ReportedEvent& reported : m_reported)
        if (reported.name == event) return reported.count;
    return 0;
}

} // namespace dblib

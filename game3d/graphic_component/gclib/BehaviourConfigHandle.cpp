/*
 * Turns a deserialised sGraphicBehaviourConfig record into flat descriptions of items and groups.
 * Load reads the record through XmlMetadataSerializer and hands it to Adopt, which takes
 * ownership, checks the alias formats and only then replaces m_config. The description getters
 * look records up by name and copy the strings out, so their results outlive the record, whereas
 * pointers from FindBehaviour and FindItem last only until another record is adopted or the handle
 * is destroyed.
 */
#include "game3d/graphic_component/gclib/BehaviourConfigHandle.h"

#include "libs/xmllib/XmlMetadataSerializer.h"

namespace GCLib {

BehaviourConfigHandle::BehaviourConfigHandle() = default;
BehaviourConfigHandle::~BehaviourConfigHandle() = default;

// Copies the format character by character and puts the argument in place of "%s". "wheel_%s" with
// "left" gives "wheel_left", while "%d", "%s%s" and a trailing "%" are refused. The out string is
// written only on success, and a null out makes the call a plain check.
bool BehaviourConfigHandle::FormatAlias(const std::string& format, const std::string& argument, std::string* out)
{
    std::string result;
    bool substituted = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            result += format[i];
            continue;
        }
        if (substituted || i + 1 >= format.size() || format[i + 1] != 's') return false;
        result += argument;
        substituted = true;
        ++i;
    }
    if (out) *out = std::move(result);
    return true;
}

// The argument has no bearing on whether a format passes, so an empty one and a null out are
// enough here. The first bad format ends the scan and is the one named in m_error; an empty format
// passes.
bool BehaviourConfigHandle::CheckFormats(const sGraphicBehaviourConfig& config)
{
    for (const sGraphicItem& item : config.m_pGraphicItemEntry) {
        for (const sGraphicItemAlias& alias : item.m_pGraphicItemAlias) {
            const char* bad = nullptr;
            if (!FormatAlias(alias.m_szObjLogicalNameFormat, "", nullptr)) bad = "m_szObjLogicalNameFormat";
            else if (!FormatAlias(alias.m_szTagFormat, "", nullptr)) bad = "m_szTagFormat";
            if (!bad) continue;
            m_error = m_fileName + ": item \"" + item.m_szItemName + "\" alias \"" + alias.m_szItemToAliasName +
                      "\": " + bad + " may hold one \"%s\" and no other '%'";
            return false;
        }
    }
    return true;
}

bool BehaviourConfigHandle::Load(const char* fileName)
{
    m_fileName = fileName ? fileName : "";
    XmlMetadataSerializer reader;
    auto* config = static_cast<sGraphicBehaviourConfig*>(
        reader.LoadObject(m_fileName.c_str(), sGraphicBehaviourConfig::GetMetaClass()));
    if (!config) {
        m_error = m_fileName + ": " + (reader.GetError().empty() ? "cannot be read" : reader.GetError());
        return false;
    }
    // Ownership passes on here whatever the outcome, so there is nothing to delete after a
    // refusal.
    return Adopt(fileName, config);
}

bool BehaviourConfigHandle::Adopt(const char* fileName, sGraphicBehaviourConfig* config)
{
    // Owned from the start so that the early return after a failed check deletes the record.
    std::unique_ptr<sGraphicBehaviourConfig, RecordDeleter> owned(config);
    m_fileName = fileName ? fileName : "";
    if (!owned) return false;
    // The message built by CheckFormats contains m_fileName, which is why the name is set first. A
    // refusal leaves the previous m_config in place, although m_fileName already names the new
    // file.
    if (!CheckFormats(*owned)) return false;
    m_error.clear();
    m_config = std::move(owned);
    return true;
}

size_t BehaviourConfigHandle::GetItemCount() const
{
    return m_config ? m_config->m_pGraphicItemEntry.Count() : 0;
}

size_t BehaviourConfigHandle::GetGroupCount() const
{
    return m_config ? m_config->m_pGroup.Count() : 0;
}

const sBehaviour* BehaviourConfigHandle::FindBehaviour(const char* name) const
{
    if (!m_config || !name) return nullptr;
    for (const sBehaviour& b : m_config->m_pBehaviourEntry)
        if (b.m_szBehaviourName == name) return &b;
    return nullptr;
}

const sGraphicItem* BehaviourConfigHandle::FindItem(const char* name) const
{
    if (!m_config || !name) return nullptr;
    for (const sGraphicItem& i : m_config->m_pGraphicItemEntry)
        if (i.m_szItemName == name) return &i;
    return nullptr;
}

void BehaviourConfigHandle::Describe(const sGraphicItem& item, ItemDescription* out) const
{
    out->name = item.m_szItemName;
    out->tag = item.m_szTag;
    out->className = item.m_szClassId;
    out->objects.clear();
    for (const ObjInfo& o : item.m_pObjsInfo) out->objects.emplace_back(o.m_szObjLogicalName, o.m_szTag);
    for (const sGraphicItemAlias& alias : item.m_pGraphicItemAlias) {
        const sGraphicItem* aliased = FindItem(alias.m_szItemToAliasName.c_str());
        if (!aliased) continue;
        // Only the aliased item's own objects, not those it aliases in turn.
        for (const ObjInfo& o : aliased->m_pObjsInfo) {
            // Start from the unaliased strings: an empty format run through FormatAlias would give
            // an empty name instead of keeping this one.
            std::string name = o.m_szObjLogicalName;
            std::string tag = o.m_szTag;
            // Formats were checked when the file was taken.
            if (!alias.m_szObjLogicalNameFormat.empty())
                FormatAlias(alias.m_szObjLogicalNameFormat, o.m_szObjLogicalName, &name);
            if (!alias.m_szTagFormat.empty()) FormatAlias(alias.m_szTagFormat, o.m_szTag, &tag);
            out->objects.emplace_back(std::move(name), std::move(tag));
        }
    }
}

bool BehaviourConfigHandle::GetItemDescription(size_t index, ItemDescription* out) const
{
    // The count is 0 without a config, so this test also keeps a null m_config from being
    // dereferenced below.
    if (!out || index >= GetItemCount()) return false;
    Describe(m_config->m_pGraphicItemEntry[index], out);
    return true;
}

// Behaviours come out in the record's order, not sorted by priority. An entry that names an
// unknown behaviour is left out, while an unknown item only shortens its behaviour's list.
bool BehaviourConfigHandle::GetGroupDescription(size_t index, GroupDescription* out) const
{
    if (!out || index >= GetGroupCount()) return false;
    const sGroup& group = m_config->m_pGroup[index];
    out->name = group.m_szGroupName;
    out->priority = static_cast<uint32_t>(group.m_uiPriority);
    out->behaviours.clear();
    for (const sBehaviourInfo& info : group.m_pBehaviourInfo) {
        if (info.m_bBehaviourDebug) continue;
        const sBehaviour* behaviour = FindBehaviour(info.m_szBehaviourName.c_str());
        if (!behaviour) continue;
        BehaviourDescription d;
        d.name = behaviour->m_szBehaviourName;
        d.classId = behaviour->m_uiClassId;
        // The priority comes from the group's entry, not from the behaviour, so one behaviour can
        // have a different priority in each group.
        d.priority = static_cast<uint32_t>(info.m_uiPriority);
        for (const sGraphicItemInfo& itemInfo : behaviour->m_pGraphicItemInfo) {
            const sGraphicItem* item = FindItem(itemInfo.m_szGraphicItemName.c_str());
            if (!item) continue;
            ItemDescription id;
            Describe(*item, &id);
            d.items.push_back(std::move(id));
        }
        out->behaviours.push_back(std::move(d));
    }
    return true;
}

} // namespace GCLib

/*
 * Collects top-level descriptors, indexes them by name and merges templates into them.
 * AddDescriptor queues the nodes that name a template, and ResolveTemplates works through that
 * queue later, so a template may be added after the descriptors that name it. The queue and the
 * name map hold plain pointers into the trees owned through m_Children, so Clear empties all three
 * together.
 */
#include "libs/genericlib/DescriptorSet.h"

#include "libs/genericlib/DescriptorFactoryManager.h"
#include "platform/engine/Log.h"

ZUN_METADATA_DEFINE(DescriptorSet, "DescriptorSet")
{
    c.Member("m_TemplateItems", &DescriptorSet::m_TemplateItems);
    c.Member("m_Children", &DescriptorSet::m_Children);
}

DescriptorSet::~DescriptorSet()
{
    // Must come before the arrays are destroyed, since it walks m_Children to delete the
    // descriptors.
    Clear();
    m_TemplateItems.Destroy();
    m_Children.Destroy();
}

bool DescriptorSet::AddDescriptor(Descriptor* descriptor)
{
    if (!descriptor) return false;
    if (!m_Children.PushBack(descriptor)) {
        MemDeleteObject(descriptor);
        return false;
    }
    // A later descriptor of the same name becomes the template found by that name.
    if (!m_names.InsertOrAssign(ZUN::CObjectId(descriptor->GetName()), descriptor)) return false;
    return NotePending(descriptor);
}

bool DescriptorSet::NotePending(Descriptor* descriptor)
{
    // A node before its children, so that templates resolve from the top down.
    if (!descriptor->GetTemplateName().empty()) {
        if (!m_TemplateItems.PushBack(descriptor)) return false;
        m_bPending = true;
    }
    for (size_t i = 0; i < descriptor->GetChildCount(); ++i)
        if (!NotePending(descriptor->GetChild(i))) return false;
    return true;
}

Descriptor* DescriptorSet::Find(const char* name) const
{
    return m_names.FindAs<Descriptor>(ZUN::CObjectId(name));
}

bool DescriptorSet::ResolveTemplates()
{
    size_t done = 0;
    bool resolved = true;
    // Stops at the first unknown template name with done at that entry, so a later call retries it
    // first.
    for (; done < m_TemplateItems.Count(); ++done) {
        Descriptor* descriptor = m_TemplateItems[done];
        // Already resolved as part of another descriptor.
        if (descriptor->GetTemplateName().empty()) continue;
        const Descriptor* templ = m_names.FindAs<Descriptor>(ZUN::CObjectId(descriptor->GetTemplateName()));
        if (!templ) {
            resolved = false;
            break;
        }
        ApplyTemplate(*descriptor, *templ);
    }
    // Drops the handled entries in one move instead of one removal each.
    size_t left = m_TemplateItems.Count() - done;
    // With five entries and the third unresolved, done is 2 and left is 3, so entries 2 to 4 move
    // to 0 to 2. Copying in ascending order never overwrites an entry still to be moved.
    for (size_t i = 0; i < left; ++i) m_TemplateItems[i] = m_TemplateItems[done + i];
    m_TemplateItems.Resize(left);
    m_bPending = left != 0;
    return resolved;
}

void DescriptorSet::ApplyTemplate(Descriptor& descriptor, const Descriptor& templ)
{
    Apply(descriptor, templ, 0);
}

void DescriptorSet::Apply(Descriptor& descriptor, const Descriptor& templ, int depth)
{
    // The descriptor itself is depth 0, so children down to 256 levels below it are merged and
    // deeper ones stay as they are.
    if (depth > kMaxTemplateDepth) {
        ZUN::AssertFailed("DescriptorSet::ApplyTemplate", "template children nested too deeply");
        return;
    }
    // Counts and values are taken before anything is appended: the template may be the
    // descriptor itself or contain it.
    ZUN::CObjectId classId = templ.GetClassId();
    descriptor.SetClassId(classId);
    if (descriptor.GetName().empty()) descriptor.SetName(templ.GetName());
    // An empty template name marks the node as resolved, which is what makes ResolveTemplates pass
    // over its queued entry.
    descriptor.SetTemplateName({});

    size_t ownValues = descriptor.GetValueCount();
    size_t templValues = templ.GetValueCount();
    for (size_t i = 0; i < templValues; ++i) {
        SharedPropertyData value = templ.GetValueAt(i);
        bool own = false;
        // Compares only with the values present before the merge, so the descriptor's own setting
        // wins over the template's.
        for (size_t j = 0; j < ownValues && !own; ++j) own = descriptor.GetValueAt(j)->m_oName.IsEqual(value->m_oName);
        if (!own) descriptor.AddShared(value);
    }

    size_t templChildren = templ.GetChildCount();
    for (size_t i = 0; i < templChildren; ++i) {
        const Descriptor* child = templ.GetChild(i);
        Descriptor* target = nullptr;
        // The count is read afresh for each template child, so clones added in earlier rounds can
        // match too: of two template children with the same name and no own match, the second is
        // merged into the clone of the first.
        for (size_t j = descriptor.GetChildCount(); j-- > 0 && !target;)
            if (descriptor.GetChild(j)->GetName() == child->GetName()) target = descriptor.GetChild(j);
        if (target) {
            Apply(*target, *child, depth + 1);
        } else if (Descriptor* clone = child->Clone()) {
            descriptor.AddChild(clone);
        }
    }
}

void DescriptorSet::Clear()
{
    // HasInstance is asked first so that clearing a set does not create the manager just to look
    // up factories.
    DescriptorFactoryManager* factories =
        DescriptorFactoryManager::HasInstance() ? DescriptorFactoryManager::GetInstance() : nullptr;
    for (Descriptor* descriptor : m_Children) {
        ZUN::CObjectId typeId;
        // Factories are filed under the descriptor kind's id, not under the class id of the object
        // it creates.
        descriptor->GetTypeId(typeId);
        DescriptorFactory* factory = factories ? factories->Find(typeId) : nullptr;
        if (factory) factory->Destroy(descriptor);
        else MemDeleteObject(descriptor);
    }
    m_Children.Clear();
    m_TemplateItems.Clear();
    m_names.Clear();
    m_bPending = false;
}

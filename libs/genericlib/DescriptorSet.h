// All descriptors read from one descriptor list (pages, widgets, menu flows): the set owns
// the top-level descriptors, finds them by name, and resolves the templates they and their
// children name once the whole list has been read.
#pragma once
#include <cstddef>

#include "libs/genericlib/Descriptor.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/MapArray.h"
#include "libs/genericlib/MetadataRegistration.h"

class DescriptorSet {
public:
    // How deep template children are merged into a descriptor's children.
    static constexpr int kMaxTemplateDepth = 256;

    DescriptorSet() = default;
    // Destroys every descriptor (as Clear does).
    virtual ~DescriptorSet();
    DescriptorSet(const DescriptorSet&) = delete;
    DescriptorSet& operator=(const DescriptorSet&) = delete;

    // Takes a top-level descriptor: files it under its name (replacing an earlier one of the
    // same name as the template found by that name), notes it and every node below it that
    // names a template, then appends it. False when it could not be stored (it is then
    // destroyed).
    bool AddDescriptor(Descriptor* descriptor);
    // Applies the templates in the order their descriptors were noted. False at the first
    // template name that names no top-level descriptor: that descriptor and the later ones
    // stay pending, those before stay resolved.
    bool ResolveTemplates();
    // Makes `descriptor` inherit from `templ`: the template's class id, its name when the
    // descriptor has none, the template's properties the descriptor does not set itself
    // (after its own), and the template's children merged into the last own child of the
    // same name, or cloned in when there is none.
    static void ApplyTemplate(Descriptor& descriptor, const Descriptor& templ);
    // Hands every top-level descriptor to the factory of its kind to be destroyed (a kind
    // without factory is destroyed here) and empties the set.
    void Clear();

    size_t GetCount() const { return m_Children.Count(); }
    Descriptor* GetAt(size_t index) const { return index < m_Children.Count() ? m_Children[index] : nullptr; }
    // The top-level descriptor last added under that name, or null.
    Descriptor* Find(const char* name) const;
    bool HasPendingTemplates() const { return m_bPending; }
    size_t GetPendingCount() const { return m_TemplateItems.Count(); }

    ZUN_METADATA_DECLARE(DescriptorSet);

private:
    bool NotePending(Descriptor* descriptor);
    static void Apply(Descriptor& descriptor, const Descriptor& templ, int depth);

    bool m_bPending = false;
    ZUN::CGrowableArray<Descriptor*> m_TemplateItems;
    ZUN::CGrowableArray<Descriptor*> m_Children;
    ZUN::MapArray m_names;
};

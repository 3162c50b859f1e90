// A data-view model: a tree of named, typed properties, each itself a small model, that
// controllers write and page widgets observe. A write marks the property changed and its
// ancestors dirty; CommitChanges on the root walks the dirty part of the tree, a model's own
// change before its properties', and hands each change to the nearest model somebody
// observes. The first observer that consumes a notice ends it and settles the whole subtree.
//
//     WrappedProperty<int> laps;  WrappedProperty<bool> ready;  IModel page;
//     page.RegisterProperty("Laps", &laps);
//     page.RegisterProperty("Ready", &ready);
//     laps.Set(3);                 // changed; "page" dirty
//     page.CommitChanges();        // laps's observers, else page's, hear of it once
//
// Models own neither their properties nor their observers. Either may go first: a model
// going leaves its parent's table and its observers' records, an observer going leaves
// the models it observed.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "libs/widget/ModelChain.h"

class IDataRequester;

namespace Widgets::DataView {

class IModel : public IModelChain {
public:
    IModel() = default;
    ~IModel() override;

    bool PollChanged(bool* hadObservers) override;
    void ForgetProperty(const IModelChain* property) final;
    void MarkChanged() override { m_bDirty = true; }
    // The property of that exact name (case counts), or null.
    virtual IModel* GetPropertyIndex(std::string_view name);
    // The same look-up for array-like walks; models that wrap others answer for them.
    virtual IModel* GetArrayIndex(std::string_view name);
    // The look-up a writer makes before it changes what it finds; the plain look-up here,
    // models that wrap others mark themselves changed first.
    virtual IModel* GetPropertyForWrite(std::string_view name) { return GetPropertyIndex(name); }

    // Inserts in name order; a name already there gets the new property (the one it had
    // keeps its parent link). The property's parent becomes this model.
    void RegisterProperty(std::string_view name, IModel* property);
    // Empties the table; the properties keep their parent links.
    void ClearProperties();
    void SetChanged(bool changed);
    void SetDirty(bool dirty) { m_bDirty = dirty; }
    // Changed and dirty of this model and of every property below it.
    void SetChangedTree(bool on);
    // Publishes the pending changes of this model's tree.
    void CommitChanges();

    // The same requester may be added twice; it then hears each notice twice.
    void AddObserver(IDataRequester* requester);
    // Removes its first occurrence; the others keep their order.
    void RemoveObserver(IDataRequester* requester);

    bool IsChanged() const { return m_bChanged; }
    bool IsDirty() const { return m_bDirty; }
    size_t GetPropertyCount() const { return m_aProperties.size(); }
    const std::string& GetPropertyName(size_t i) const { return m_aProperties[i].name; }
    IModel* GetProperty(size_t i) const { return m_aProperties[i].property; }
    size_t GetObserverCount() const { return m_aObservers.size(); }
    IDataRequester* GetObserver(size_t i) const { return m_aObservers[i]; }

    // The value a property holds (null, size 0, for a model that holds none): readers
    // refuse a value of another size than the one they read.
    const void* GetValueAddress() const { return m_pValue; }
    size_t GetValueSize() const { return m_uiValueSize; }

protected:
    void SetValueStorage(const void* address, size_t size)
    {
        m_pValue = address;
        m_uiValueSize = size;
    }

private:
    friend class ::IDataRequester;
    struct Entry {
        std::string name;
        IModel* property;
    };

    void Flush();
    void ResetPropagated();
    size_t LowerBound(std::string_view name) const;
    // The requester is going: every occurrence leaves the list.
    void DropObserver(const IDataRequester* requester);

    std::vector<Entry> m_aProperties; // sorted by name, byte order
    std::vector<IDataRequester*> m_aObservers;
    bool m_bChanged = false;
    bool m_bDirty = false;
    const void* m_pValue = nullptr;
    size_t m_uiValueSize = 0;
};

} // namespace Widgets::DataView

// A resizable list property of a data view: its elements (value properties or record
// wrappers) are named "0" to n-1 in its own table, so paths reach them as "List/3/Name".
// Elements never move: each is allocated on its own, so the links other models keep into
// an element and its records stay valid whatever the list does; an element removed leaves
// the table with it, so no removed index resolves.
//
//     WrappedArrayProperty<bool, WrappedProperty<bool>> shown;
//     shown.Resize(6);           // "0" to "5"; the list is marked changed
//     shown[2].Set(true);        // a change of element 2, told at the next commit
//     shown.Clear();             // empty again; no index resolves
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "libs/widget/Model.h"

namespace Widgets::DataView {

template <typename T, typename Element>
class WrappedArrayProperty : public IModel {
public:
    WrappedArrayProperty() = default;
    // The elements go first to last, then the list.
    ~WrappedArrayProperty() override
    {
        for (auto& element : m_aElements) element.reset();
    }

    // Removes the elements from n on, adds elements up to n (those kept keep their values),
    // names elements "0" to n-1 and marks the list changed (even when nothing else moved).
    void Resize(size_t n)
    {
        while (m_aElements.size() > n) m_aElements.pop_back();
        if (m_aElements.capacity() < n) m_aElements.reserve(n);
        while (m_aElements.size() < n) m_aElements.push_back(std::make_unique<Element>());
        for (size_t i = 0; i < n; ++i) RegisterProperty(std::to_string(i), m_aElements[i].get());
        SetChanged(true);
    }
    // Every element goes, no index resolves, the list is marked changed.
    void Clear()
    {
        while (!m_aElements.empty()) m_aElements.pop_back();
        ClearProperties();
        SetChanged(true);
    }

    size_t GetCount() const { return m_aElements.size(); }
    Element& operator[](size_t i) { return *m_aElements[i]; }
    const Element& operator[](size_t i) const { return *m_aElements[i]; }

private:
    std::vector<std::unique_ptr<Element>> m_aElements;
};

} // namespace Widgets::DataView

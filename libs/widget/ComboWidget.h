// A widget that shows one of its texts at a time: the 3D labels cycle through them.
#pragma once
#include <cstddef>
#include <vector>

#include "libs/widget/Widget.h"

namespace Widgets {

class ComboWidget : public Widget {
public:
    static constexpr ZUN::TypeDescriptor kType{"ComboWidget", &Widget::kType};

    using Widget::Widget;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void AddText(const char* text) { m_texts.emplace_back(text ? text : ""); }
    size_t GetTextCount() const { return m_texts.size(); }
    size_t GetIndex() const { return m_index; }
    // An index outside the texts is ignored.
    void SetIndex(size_t index)
    {
        if (index < m_texts.size()) m_index = index;
    }
    // The next text, round to the first; a combo of fewer than two texts stays as it is.
    void ShowNext()
    {
        if (m_texts.size() >= 2) m_index = (m_index + 1) % m_texts.size();
    }
    // Empty without texts.
    const char* GetShownText() const { return m_index < m_texts.size() ? m_texts[m_index].c_str() : ""; }

private:
    std::vector<ZUN::TString> m_texts;
    size_t m_index = 0;
};

} // namespace Widgets

namespace UI {
using Widgets::ComboWidget;
}

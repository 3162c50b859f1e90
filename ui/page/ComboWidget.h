// A text widget showing one of its choices: the domain is written in the document or filled
// once from its query, and the selected choice is the text.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ui/page/TextWidget.h"

namespace UI {

class ComboWidget : public TextWidget {
public:
    static uint64_t ClassId();
    uint64_t GetClassId() const override { return ClassId(); }
    // The selection, the domain and the domain query's source, then the text widget's part.
    Widget* Clone(Widget* target = nullptr) const override;
    // While the domain is empty the query fills it; then the first choice is selected (the
    // text empties without choices) and the text is measured.
    void Bind(ZUN::CXR_MetadataRegistryContext* context) override;

    // Selects a choice and shows it; an index beyond the choices changes nothing.
    void Select(uint32_t index);
    // The next choice, round to the first; fewer than two choices change nothing.
    void ShowNext();
    uint32_t GetSelectedIndex() const { return m_uiSelected; }
    void AddChoice(const char* text);

    ZUN::CGrowableArray<ZUN::TString> Domain;
    Query DomainQuery;

    ZUN_METADATA_DECLARE(ComboWidget);

private:
    uint32_t m_uiSelected = 0;
};

} // namespace UI

// The creator tables of page descriptors and the reading of their binding texts.
#include "libs/widget/PageFactory.h"

#include <cstdint>

#include "libs/text/TextEntry.h"
#include "libs/widget/ConverterDataRequesterDecorator.h"
#include "libs/widget/NegationDataRequesterDecorator.h"

namespace Widgets::Descriptors {

namespace {

template <typename Creator>
void Store(SortedIdMap<Creator>& table, Creator creator, const ZUN::CObjectId& classId)
{
    table.InsertOrAssign(classId, creator);
}

template <typename Creator>
Creator Lookup(const SortedIdMap<Creator>& table, const ZUN::CObjectId& classId)
{
    const Creator* found = table.Get(classId);
    return found ? *found : nullptr;
}

} // namespace

void CPageFactory::RegisterViewFactory(ViewCreator creator, const ZUN::CObjectId& classId)
{
    Store(m_ViewCreators, creator, classId);
}
void CPageFactory::RegisterPluginCreator(PluginCreator creator, const ZUN::CObjectId& classId)
{
    Store(m_PluginCreators, creator, classId);
}
void CPageFactory::RegisterWidgetCreator(WidgetCreator creator, const ZUN::CObjectId& classId)
{
    Store(m_WidgetCreators, creator, classId);
}
void CPageFactory::RegisterDataViewFactory(DataViewCreator creator, const ZUN::CObjectId& classId)
{
    Store(m_DataViewCreators, creator, classId);
}

ViewCreator CPageFactory::FindViewCreator(const ZUN::CObjectId& classId) const
{
    return Lookup(m_ViewCreators, classId);
}
PluginCreator CPageFactory::FindPluginCreator(const ZUN::CObjectId& classId) const
{
    return Lookup(m_PluginCreators, classId);
}
WidgetCreator CPageFactory::FindWidgetCreator(const ZUN::CObjectId& classId) const
{
    return Lookup(m_WidgetCreators, classId);
}
DataViewCreator CPageFactory::FindDataViewCreator(const ZUN::CObjectId& classId) const
{
    return Lookup(m_DataViewCreators, classId);
}

DataView::IModel* CPageFactory::CreateDataView(const ZUN::CObjectId& classId) const
{
    DataViewCreator creator = FindDataViewCreator(classId);
    return creator ? creator() : nullptr;
}

std::unique_ptr<DataView::DataRequesterDecorator> CPageFactory::ParseBinding(std::string_view text, std::string* path,
                                                                           bool* braced)
{
    bool isBraced = false;
    std::string found;
    const size_t open = text.find('{');
    if (open != std::string_view::npos) {
        std::string_view rest = text.substr(open + 1);
        const size_t close = rest.rfind('}');
        if (close != std::string_view::npos) {
            rest = rest.substr(0, close);
            isBraced = true;
        }
        found.assign(rest);
    }
    if (path) *path = std::move(found);
    if (braced) *braced = isBraced;
    if (!isBraced) return nullptr;
    const size_t bang = text.find('!');
    if (bang != std::string_view::npos) {
        if (bang < open) return std::make_unique<DataView::NegationDataRequesterDecorator>();
        return nullptr;
    }
    const size_t converter = text.find("IntToTextEntry");
    if (converter != std::string_view::npos && converter < open)
        return std::make_unique<DataView::ConverterDataRequesterDecorator<int32_t, TextLib::TextEntry>>();
    return nullptr;
}

} // namespace Widgets::Descriptors

// Passing counted items on to the session in index order.
#include "libs/contentbrowser/CountAndCreateOperation.h"

#include <algorithm>

#include "libs/contentbrowser/ContentItem.h"
#include "libs/contentbrowser/ContentSource.h"
#include "libs/contentbrowser/IBrowserOperationCommunication.h"

CountAndCreateOperation::CountAndCreateOperation(ContentSource* source, IBrowserUser* user,
                                                 IBrowserOperationCommunication* session, uint64_t id,
                                                 const ZUN::CObjectId& category)
    : BrowserOperation(source, user, session, id), m_category(category)
{
    m_buffer.reserve(128);
}

CountAndCreateOperation::~CountAndCreateOperation() = default;

void CountAndCreateOperation::Start()
{
    if (GetSource()) GetSource()->CountAndCreate(m_category, this);
}

void CountAndCreateOperation::AddItem(int32_t index, std::unique_ptr<ContentItem> item)
{
    if (item) m_buffer.emplace_back(index, std::move(item));
}

void CountAndCreateOperation::Deliver()
{
    if (m_buffer.empty()) return;
    std::stable_sort(m_buffer.begin(), m_buffer.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!IsCancelled() && GetSession())
        for (auto& [index, item] : m_buffer) GetSession()->OnItemCreated(GetId(), index, std::move(item));
    m_buffer.clear();
}

void CountAndCreateOperation::Update(float) { Deliver(); }

void CountAndCreateOperation::Finish(const ZUN::CObjectId& result)
{
    if (IsFinished()) return;
    Deliver();
    FinishBase(result);
}

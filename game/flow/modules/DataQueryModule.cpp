/*
 * Lookup is a linear walk over stored provider pointers that stops at the first success.
 */
#include "game/flow/modules/DataQueryModule.h"

DataQueryModule::DataQueryModule() { m_providers.Reserve(kReservedProviders); }

bool DataQueryModule::Query(const char* question, std::u16string& answer)
{
    for (IQueryDataProvider* provider : m_providers)
        if (provider && provider->Query(question, answer)) return true;
    return false;
}

void DataQueryModule::AddQueryProvider(IQueryDataProvider* provider) { m_providers.PushBack(provider); }

void DataQueryModule::RemoveQueryProvider(IQueryDataProvider* provider)
{
    // An index not below the count means the provider was not found, so removing an unregistered
    // one changes nothing.
    const size_t at = m_providers.IndexOf(provider);
    if (at < m_providers.Count()) m_providers.RemoveAt(at);
}

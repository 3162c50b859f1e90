// The main menu's data-query module: a menu question goes to the providers the running
// flows registered (the career, its tutorial ...), in the order they came, and the first
// that knows it answers.
#pragma once
#include "game/flow/machine/DataQueryModule.h"
#include "libs/genericlib/GrowableArray.h"

class DataQueryModule : public IDataQueryModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"DataQueryModule", &IDataQueryModule::kType};
    // Room for the providers of every flow that can stand at once.
    static constexpr size_t kReservedProviders = 32;

    DataQueryModule();
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    // False, the answer untouched, when no provider knows the question (or there is none).
    bool Query(const char* question, std::u16string& answer) override;
    void AddQueryProvider(IQueryDataProvider* provider) override;
    void RemoveQueryProvider(IQueryDataProvider* provider) override;
    size_t GetProviderCount() const { return m_providers.Count(); }

private:
    ZUN::CGrowableArray<IQueryDataProvider*> m_providers;
};

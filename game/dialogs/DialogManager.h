// The dialog manager as its callers build their requests: the named parameters of a
// dialog's texts and the answers a caller accepts. The manager itself, which shows the
// dialogs, comes with the dialog pages; until then a scripted dispatcher answers.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/dialogs/MessageDispatcher.h"

class DialogManager {
public:
    // Parameter names are at most 16 characters; a name given again replaces its value.
    class DialogParams : public IMessageDispatcher::IMessageParams {
    public:
        static constexpr size_t kMaxNameLength = 16;
        // False for an empty or over-long name.
        bool Set(const std::string& name, const ZUN::GVariant& value);
        const ZUN::GVariant* Find(const std::string& name) const;
        size_t Count() const { return m_entries.size(); }

    private:
        // Kept in name order.
        std::vector<std::pair<std::string, ZUN::GVariant>> m_entries;
    };

    class ExpectedResponses : public IMessageDispatcher::IExpectedResponses {
    public:
        ExpectedResponses() = default;
        ExpectedResponses(std::initializer_list<const char*> names)
        {
            for (const char* n : names) Add(ZUN::CObjectId(n));
        }
        void Add(const ZUN::CObjectId& id) { m_ids.push_back(id); }
        size_t Count() const override { return m_ids.size(); }
        const ZUN::CObjectId& Get(size_t index) const override { return m_ids[index]; }
        bool Contains(const ZUN::CObjectId& id) const;

    private:
        std::vector<ZUN::CObjectId> m_ids;
    };
};

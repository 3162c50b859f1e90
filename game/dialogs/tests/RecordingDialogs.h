// The program's dialogs as a page test sees them: every dialog posted is written down with
// its response, its parameters ("name=value") and the count of answers it expects, and every
// request closed; the test answers the last one posted through its response.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/dialogs/MessageDispatcher.h"

class RecordingDialogs : public DialogDispatcherBase {
public:
    struct Posted {
        ZUN::CObjectId dialog;
        IMessageResponse* response;
        std::vector<std::string> params;
        size_t expected;
    };
    uint64_t PostMessage(const ZUN::CObjectId& dialog, IMessageResponse* response, const IExpectedResponses* expected,
                         const IMessageParams* params, uint32_t) override
    {
        Posted p{dialog, response, {}, expected ? expected->Count() : 0};
        for (size_t i = 0; params && i < params->Count(); ++i) {
            const ZUN::GVariant& v = params->GetValueAt(i);
            p.params.push_back(params->GetNameAt(i) + "=" +
                               (v.IsText() ? std::string(v.GetStringRef().c_str()) : std::to_string(v.GetInt())));
        }
        posted.push_back(p);
        return posted.size();
    }
    void CloseMessage(uint64_t request, IMessageResponse*, bool) override { closed.push_back(request); }
    void Answer(const char* id) { posted.back().response->SetResponse(ZUN::CObjectId(id), ZUN::GVariant()); }
    bool Last(const char* dialog) const { return !posted.empty() && posted.back().dialog == ZUN::CObjectId(dialog); }

    std::vector<Posted> posted;
    std::vector<uint64_t> closed;
};

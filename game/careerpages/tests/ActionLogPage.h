// A page of a layered state for the career pages' tests: it offers the named actions the
// test gives it and writes each run down as "page:action(arguments)", the arguments' texts
// and numbers joined by commas.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "libs/widget/View.h"

class ActionLogPage : public Widgets::View {
public:
    ActionLogPage(const char* name, std::vector<std::string>* log, const std::vector<const char*>& offered)
        : Widgets::View(nullptr, name, nullptr)
    {
        for (const char* action : offered) {
            Widgets::Action entry;
            const std::string what = std::string(name) + ":" + action;
            entry.run = [log, what](const Widgets::ActionArguments& arguments) {
                std::string line = what + "(";
                for (size_t i = 0; i < arguments.size(); ++i) {
                    if (i) line += ",";
                    if (arguments[i].IsText()) line += arguments[i].GetString();
                    else line += std::to_string(arguments[i].GetInt());
                }
                log->push_back(line + ")");
            };
            m_actions[ZUN::CObjectId(action).Get64()] = entry;
        }
    }
    const Widgets::Action& GetParameterById(const ZUN::CObjectId& id) const override
    {
        auto found = m_actions.find(id.Get64());
        return found == m_actions.end() ? EmptyAction() : found->second;
    }

private:
    std::map<uint64_t, Widgets::Action> m_actions;
};

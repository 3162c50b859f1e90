// One answerer of the menus' data questions: a data-query module asks the providers it was
// given, in turn, until one knows the question.
#pragma once
#include <string>

class IQueryDataProvider {
public:
    virtual ~IQueryDataProvider() = default;
    // False, the answer untouched, when the provider does not know the question.
    virtual bool Query(const char* question, std::u16string& answer) const = 0;
};

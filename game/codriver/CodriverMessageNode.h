// One node of the co-driver's message-group trees (split times, rally standing): a message
// group id, an optional condition over the controller's facts, and child nodes. Evaluating
// the tree walks the first path whose conditions hold; the outermost node with an id on that
// path gives the result.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"

class CXR_XmlElement;
namespace dblib {
class Condition;
struct LoadContext;
} // namespace dblib

class CodriverMessageNode {
public:
    struct Result {
        ZUN::CObjectId Id; // the empty-name id until a node writes
        int32_t Value = 0;
    };

    CodriverMessageNode();
    ~CodriverMessageNode();
    CodriverMessageNode(const CodriverMessageNode&) = delete;
    CodriverMessageNode& operator=(const CodriverMessageNode&) = delete;

    bool Evaluate(Result& result) const;

    // The tree of a message-tree file: the last top-level node element under a root of that
    // name (names compared ignoring ASCII case); null for a missing file, another root or no
    // node. `error` says why when it is null.
    static std::unique_ptr<CodriverMessageNode> ReadFile(const char* path, const char* rootName,
                                                         const char* nodeName, std::string* error = nullptr);
    // The same from a root element already loaded.
    static std::unique_ptr<CodriverMessageNode> ReadRoot(const CXR_XmlElement* root, const char* rootName,
                                                         const char* nodeName, std::string* error = nullptr);

    ZUN::CObjectId MessageGroupId;
    int32_t Value = 0;
    // Made by the condition factory and freed with the program's allocator.
    struct ConditionDeleter {
        void operator()(dblib::Condition* condition) const;
    };
    std::unique_ptr<dblib::Condition, ConditionDeleter> NodeCondition;
    std::vector<std::unique_ptr<CodriverMessageNode>> Children;

private:
    static std::unique_ptr<CodriverMessageNode> ReadNode(const CXR_XmlElement* element, const char* nodeName,
                                                         dblib::LoadContext& context);
};

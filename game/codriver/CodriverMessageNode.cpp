/*
 * Loads a message tree from XML and picks a message group from it. Reading goes from file to root
 * to nodes, recursively, with one load context carrying the nesting depth and the problem reports
 * through the calls. Evaluation then walks the finished tree depth first and takes, at each node,
 * the first child that holds.
 */
#include "game/codriver/CodriverMessageNode.h"

#include "libs/db/progression/Condition.h"
#include "libs/genericlib/Memory.h"
#include "libs/soundlib/SoundXml.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMng.h"

void CodriverMessageNode::ConditionDeleter::operator()(dblib::Condition* condition) const
{
    if (condition) MemDeleteObject(condition);
}

CodriverMessageNode::CodriverMessageNode() = default;
CodriverMessageNode::~CodriverMessageNode() = default;

bool CodriverMessageNode::Evaluate(Result& result) const
{
    if (NodeCondition && !NodeCondition->Evaluate(nullptr)) return false;
    if (!Children.empty()) {
        bool any = false;
        for (const auto& child : Children)
            if (child->Evaluate(result)) {
                any = true;
                break;
            }
        // A node with children holds only if one of them does. A node that fails has written
        // nothing to `result`, so the next sibling starts from the same state.
        if (!any) return false;
    }
    // After the children: an id here overrides the one a child wrote.
    if (MessageGroupId.IsEmpty()) return true;
    // With id A here and B on the child that held, the result is A; without an id here, B stays.
    result.Id = MessageGroupId;
    result.Value = Value;
    return true;
}

std::unique_ptr<CodriverMessageNode> CodriverMessageNode::ReadNode(const CXR_XmlElement* element,
                                                                   const char* nodeName, dblib::LoadContext& context)
{
    auto node = std::make_unique<CodriverMessageNode>();
    const ZUN::TString id = dblib::ReadAttribute(element, "messageGroupId");
    node->MessageGroupId = ZUN::CObjectId(std::string_view(id.c_str()));
    // Bounds the recursion: a node at the limit keeps its id but gets neither condition nor
    // children.
    if (context.iDepth >= dblib::LoadContext::kMaxDepth) {
        context.Report("co-driver message tree nested too deep; deeper nodes are left out");
        return node;
    }
    ++context.iDepth;
    for (CXR_XmlElement* child : SoundXml::ElementChildren(element)) {
        if (SoundXml::NameIs(child, nodeName)) {
            node->Children.push_back(ReadNode(child, nodeName, context));
            continue;
        }
        // The last child the condition factory knows is the node's condition.
        if (dblib::Condition* condition = dblib::CreateCondition(child, context)) node->NodeCondition.reset(condition);
    }
    // Paired with the increment above, so that the depth counts nesting and not siblings.
    --context.iDepth;
    return node;
}

std::unique_ptr<CodriverMessageNode> CodriverMessageNode::ReadRoot(const CXR_XmlElement* root, const char* rootName,
                                                                   const char* nodeName, std::string* error)
{
    if (!root || !SoundXml::NameIs(root, rootName)) {
        if (error) *error = std::string("the root element is not \"") + rootName + "\"";
        return nullptr;
    }
    dblib::LoadReport report;
    dblib::LoadContext context;
    context.pReport = &report;
    std::unique_ptr<CodriverMessageNode> tree;
    for (CXR_XmlElement* child : SoundXml::ElementChildren(root))
        if (SoundXml::NameIs(child, nodeName)) tree = ReadNode(child, nodeName, context);
    if (!tree && error) *error = std::string("no \"") + nodeName + "\" element";
    // A tree can come back with `error` set as well, to the first problem of the load; test the
    // pointer, not the text, for failure.
    if (tree && error && report.GetCount()) *error = report.GetAt(0).c_str();
    return tree;
}

std::unique_ptr<CodriverMessageNode> CodriverMessageNode::ReadFile(const char* path, const char* rootName,
                                                                   const char* nodeName, std::string* error)
{
    if (!path || !*path) {
        if (error) *error = "no file named";
        return nullptr;
    }
    ScopedXmlDocument document(path);
    if (!document.IsLoaded() || !document.GetRoot()) {
        if (error) *error = std::string("cannot load ") + path;
        return nullptr;
    }
    return ReadRoot(document.GetRoot(), rootName, nodeName, error);
}

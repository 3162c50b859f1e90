/*
 * Compiles a condition text into an element index or a tree of comparisons, then tests elements
 * against it. Compile treats a text starting with a digit as an index; for other text the Lexer
 * cuts one token at a time and ConditionParser builds Nodes by recursive descent. The values
 * written in the text are converted once, during parsing, into the member's own type, so Selects
 * only reads members and compares. Lexer and parser write to the caller's error string and signal
 * failure by false or null, which each level passes up.
 */
#include "libs/genericlib/MetadataCondition.h"

#include <cstring>
#include <memory>

#include "libs/genericlib/MetadataAccessors.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataEnum.h"
#include "libs/genericlib/MetadataProperty.h"
#include "libs/genericlib/MetadataType.h"
#include "libs/genericlib/PathUtils.h"

using ZUN::TString;
using ZUN::Metadata::Class;
using ZUN::Metadata::Instancer;
using ZUN::Metadata::Property;
using ZUN::Metadata::Type;

// ---------------------------------------------------------------------------------------
// Parsed values

bool MetadataParsedValue::Parse(const Property& member, const char* text)
{
    // Clearing first means that a failed parse leaves the object empty and not holding its
    // previous value.
    Reset();
    const Type* valueClass = member.GetValueClass();
    if (!valueClass || !text) return false;
    if (member.eType == ZUN::Metadata::kTypeEnum && member.psEnum && !member.psEnum->FindByName(text))
        return false; // an unknown item would silently read as 0
    void* value = nullptr;
    // Records how the storage was obtained, because Reset must release it the same way: an
    // instance through its instancer, the rest through MemFree.
    bool instance = false;
    if (member.eType == ZUN::Metadata::kTypeString || member.eType == ZUN::Metadata::kTypeWString) {
        // A text of its own, as long as the condition wrote it.
        value = valueClass->FromString(nullptr, text, &member);
    } else if (Instancer* instancer = valueClass->GetInstancer()) {
        value = instancer->Create();
        if (value && !valueClass->FromString(value, text, &member)) {
            // The members are not set yet, so Reset would not release this instance after a failed
            // conversion.
            instancer->Destroy(value);
            value = nullptr;
        }
        instance = true;
    } else {
        size_t size = member.GetElementSize();
        if (size == 0) return false;
        value = MemAlloc(size);
        if (value) {
            // Bytes that FromString does not write are then zero and not indeterminate when the
            // value is compared.
            std::memset(value, 0, size);
            if (!valueClass->FromString(value, text, &member)) {
                MemFree(value);
                value = nullptr;
            }
        }
    }
    if (!value) return false;
    m_pValue = value;
    m_pValueClass = valueClass;
    m_bInstance = instance;
    return true;
}

void MetadataParsedValue::Reset()
{
    if (m_pValue) {
        // The instancer is asked for again here, so the value class must outlive this value and
        // keep the instancer that created it.
        Instancer* instancer = m_bInstance ? m_pValueClass->GetInstancer() : nullptr;
        if (instancer) instancer->Destroy(m_pValue);
        else MemFree(m_pValue);
    }
    m_pValue = nullptr;
    m_pValueClass = nullptr;
    m_bInstance = false;
}

// ---------------------------------------------------------------------------------------
// Expression trees

struct MetadataCondition::Node {
    enum Kind : int32_t { kOr = 0, kAnd = 1, kComparison = 2 };

    struct Deleter {
        // Nodes come from MemNew, so the owning pointers need the matching release and not plain
        // delete.
        void operator()(Node* node) const { MemDeleteObject(node); }
    };
    using Ptr = std::unique_ptr<Node, Deleter>;

    explicit Node(Kind kind) : eKind(kind) {}

    Kind eKind;
    bool bPositive = true; // false when negated by NOT
    // Both children are set on AND and OR nodes, which Evaluate relies on when it follows them
    // unchecked; comparisons leave them null. Deleting a node deletes its whole subtree.
    Ptr pLeft;
    Ptr pRight;
    // Comparisons: a null member is a comparison that is never true (no value given).
    const Property* pMember = nullptr;
    Operator eOperator = kEqual;
    MetadataParsedValue value;

    bool Evaluate(const void* element) const
    {
        bool result = false;
        switch (eKind) {
        case kOr: result = pLeft->Evaluate(element) || pRight->Evaluate(element); break;
        case kAnd: result = pLeft->Evaluate(element) && pRight->Evaluate(element); break;
        case kComparison: result = Compare(element); break;
        }
        // Negation also turns a comparison that could not be made into true: "NOT Name=" has no
        // value to compare, so it selects every element.
        return bPositive ? result : !result;
    }

    bool Compare(const void* element) const
    {
        if (!pMember || !value.Get()) return false;
        const Type* valueClass = pMember->GetValueClass();
        ZUN::Metadata::ComputedValue computed;
        // Reads element 0, so an array member is compared by its first element only.
        const void* memberValue = pMember->ReadElement(element, 0, computed);
        // A member that cannot be read gives kCompareNone, which satisfies none of the operators.
        // The member's value is the left operand, so kGreater means that the member exceeds the
        // written value.
        int c = memberValue && valueClass ? valueClass->Compare(memberValue, value.Get()) : ZUN::Metadata::kCompareNone;
        switch (eOperator) {
        case kEqual: return c == ZUN::Metadata::kCompareEqual;
        case kGreater: return c == ZUN::Metadata::kCompareGreater;
        case kLess: return c == ZUN::Metadata::kCompareLess;
        }
        return false;
    }
};

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsOperatorChar(char c)
{
    return c == '=' || c == '<' || c == '>';
}

struct Token {
    enum Kind { kEnd, kOpen, kClose, kAnd, kOr, kNot, kComparison };
    Kind kind = kEnd;
    // Points into the condition text, which must stay alive while parsing; the value below is a
    // copy because its quotes are dropped.
    std::string_view name; // comparisons: the member name
    char op = 0;
    TString value; // quotes removed
    bool hasValue = false;
};

// Cuts a condition into parentheses, the words AND, OR and NOT (exact case) and
// comparisons. White space around an operator is allowed; single quotes protect a value's
// spaces, parentheses and operators and are not part of it.
class Lexer {
public:
    Lexer(std::string_view text, TString& error) : m_text(text), m_error(error) {}

    // False means an error only; the end of the text is a successful kEnd token.
    bool Next(Token& t)
    {
        t = Token();
        SkipSpaces();
        if (m_pos >= m_text.size()) return true;
        char c = m_text[m_pos];
        if (c == '(' || c == ')') {
            t.kind = c == '(' ? Token::kOpen : Token::kClose;
            ++m_pos;
            return true;
        }
        size_t start = m_pos;
        while (m_pos < m_text.size()) {
            c = m_text[m_pos];
            if (IsSpace(c) || c == '(' || c == ')' || c == '\'' || IsOperatorChar(c)) break;
            ++m_pos;
        }
        std::string_view word = m_text.substr(start, m_pos - start);
        size_t afterWord = m_pos;
        SkipSpaces();
        // The operator decides before the keywords do, so "AND = 3" compares a member called AND.
        // In "Lap > 3" the word is "Lap" and the operator is found after the space.
        if (m_pos < m_text.size() && IsOperatorChar(m_text[m_pos])) return ReadComparison(word, t);
        // Only a quote can get here with an empty word, since spaces, parentheses and operators
        // were dealt with before.
        if (word.empty()) return Fail(TString("unexpected ") + m_text[afterWord]);
        m_pos = afterWord;
        if (word == "AND") t.kind = Token::kAnd;
        else if (word == "OR") t.kind = Token::kOr;
        else if (word == "NOT") t.kind = Token::kNot;
        else
            return Fail("'" + TString(word) + "' is neither a comparison (member=value, member<value, member>value) "
                        "nor AND, OR or NOT");
        return true;
    }

private:
    bool ReadComparison(std::string_view name, Token& t)
    {
        char op = m_text[m_pos++];
        // Catches "a>=3". With a space, as in "a> =3", this test passes and the value loop below
        // reports the second operator.
        if (m_pos < m_text.size() && IsOperatorChar(m_text[m_pos]))
            return Fail("unknown operator '" + TString(1, op) + m_text[m_pos] + "' (only =, < and > compare)");
        if (!name.empty() && name.front() == '@') name.remove_prefix(1);
        if (name.empty()) return Fail("a member name must come before '" + TString(1, op) + "'");
        // Whatever follows the spaces is the value, even a keyword: "a= AND b=1" gives a the value
        // "AND", and the parser then reports a missing AND or OR before b.
        SkipSpaces();
        bool quoted = false;
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            if (c == '\'') {
                // Quotes may open and close anywhere in a value, so "'Le Mans'24" reads as "Le
                // Mans24". A doubled quote adds nothing, so a value cannot contain one.
                quoted = !quoted;
                ++m_pos;
                continue;
            }
            // Unquoted, "Track=Le Mans" ends the value at "Le", and "Mans" is then refused as a
            // word of its own.
            if (!quoted && (IsSpace(c) || c == '(' || c == ')')) break;
            if (!quoted && IsOperatorChar(c))
                return Fail("unexpected '" + TString(1, c) + "' in the value compared with '" + TString(name) + "'");
            t.value.push_back(c);
            ++m_pos;
        }
        if (quoted) return Fail("unterminated quote in the value compared with '" + TString(name) + "'");
        t.kind = Token::kComparison;
        t.name = name;
        t.op = op;
        return true;
    }
    void SkipSpaces()
    {
        while (m_pos < m_text.size() && IsSpace(m_text[m_pos])) ++m_pos;
    }
    bool Fail(TString message)
    {
        m_error = std::move(message);
        return false;
    }

    std::string_view m_text;
    TString& m_error;
    size_t m_pos = 0;
};

// OR binds loosest, then AND, then NOT; operators of equal strength group from the left.
class ConditionParser {
public:
    using Node = MetadataCondition::Node;

    ConditionParser(std::string_view text, const Class* elementClass, TString& error)
        : m_lexer(text, error), m_class(elementClass), m_error(error)
    {
    }

    Node::Ptr Parse()
    {
        // Loads the first token. From here on m_token is the next token not yet used, and each
        // parsing method leaves it just past what it read.
        if (!Advance()) return nullptr;
        Node::Ptr root = ParseOr(0);
        if (!root) return nullptr;
        // ParseOr stops at the first token it cannot join on, so anything except the end is left
        // over text, as in "a=1 b=2".
        if (m_token.kind == Token::kClose) return Fail("')' without a matching '('");
        if (m_token.kind != Token::kEnd) return Fail("AND or OR missing between two comparisons");
        return root;
    }

private:
    bool Advance() { return m_lexer.Next(m_token); }

    Node::Ptr Fail(TString message)
    {
        m_error = std::move(message);
        return nullptr;
    }

    Node::Ptr Combine(Node::Kind kind, Node::Ptr left, Node::Ptr right)
    {
        Node::Ptr node(MemNew<Node>(kind));
        if (!node) return Fail("out of memory");
        node->pLeft = std::move(left);
        node->pRight = std::move(right);
        return node;
    }

    // Terms of the next tighter level joined by one operator, grouped from the left.
    Node::Ptr ParseChain(int depth, Token::Kind op, Node::Kind kind, Node::Ptr (ConditionParser::*term)(int))
    {
        // For "a=1 OR b=2 AND c=3", ParseOr gets a=1 from ParseAnd, sees OR, and its next call to
        // ParseAnd takes both b=2 and c=3, giving a OR (b AND c). Repeated operators loop here and
        // so do not add to the nesting depth.
        Node::Ptr left = (this->*term)(depth);
        while (left && m_token.kind == op) {
            if (!Advance()) return nullptr;
            Node::Ptr right = (this->*term)(depth);
            if (!right) return nullptr;
            left = Combine(kind, std::move(left), std::move(right));
        }
        return left;
    }

    // OR binds less tightly than AND.
    Node::Ptr ParseOr(int depth) { return ParseChain(depth, Token::kOr, Node::kOr, &ConditionParser::ParseAnd); }
    Node::Ptr ParseAnd(int depth) { return ParseChain(depth, Token::kAnd, Node::kAnd, &ConditionParser::ParseOperand); }

    Node::Ptr ParseOperand(int depth)
    {
        // Bounds the recursion. Depth starts at 0 and grows by one for each parenthesis or NOT, so
        // exactly kMaxNesting levels are accepted.
        if (depth > MetadataCondition::kMaxNesting) return Fail("parentheses or NOT nested too deeply");
        switch (m_token.kind) {
        case Token::kNot: {
            if (!Advance()) return nullptr;
            Node::Ptr node = ParseOperand(depth + 1);
            // Flips the flag of the operand just read, so a double NOT cancels out. NOT takes one
            // operand: "NOT a=1 AND b=2" means (NOT a=1) AND b=2.
            if (node) node->bPositive = !node->bPositive;
            return node;
        }
        case Token::kOpen: {
            if (!Advance()) return nullptr;
            Node::Ptr node = ParseOr(depth + 1);
            if (!node) return nullptr;
            if (m_token.kind != Token::kClose) return Fail("'(' without a matching ')'");
            if (!Advance()) return nullptr;
            return node;
        }
        case Token::kComparison: {
            Node::Ptr node = MakeComparison();
            // The node has to be built before Advance, which overwrites the token holding its name
            // and value.
            if (!node || !Advance()) return nullptr;
            return node;
        }
        case Token::kClose: return Fail("')' where a comparison was expected");
        case Token::kAnd: return Fail("AND without a comparison before it");
        case Token::kOr: return Fail("OR without a comparison before it");
        case Token::kEnd: break;
        }
        return Fail("the condition ends where a comparison was expected");
    }

    Node::Ptr MakeComparison()
    {
        TString name(m_token.name);
        if (!m_class) return Fail("'" + name + "' cannot be compared: the elements are plain values");
        const Property* member = m_class->FindProperty(m_token.name);
        if (!member) return Fail("unknown member '" + name + "' in the condition");
        Node::Ptr node(MemNew<Node>(Node::kComparison));
        if (!node) return Fail("out of memory");
        node->eOperator = m_token.op == '=' ? MetadataCondition::kEqual
                          : m_token.op == '>' ? MetadataCondition::kGreater
                                              : MetadataCondition::kLess;
        // An empty value compares with nothing: the comparison is never true.
        if (m_token.value.empty()) return node;
        if (!node->value.Parse(*member, m_token.value.c_str()))
            return Fail("'" + m_token.value + "' cannot be read as a value of member '" + name + "'");
        // The node keeps a pointer into the class's member table, so that table must outlive the
        // compiled condition.
        node->pMember = member;
        return node;
    }

    Lexer m_lexer;
    Token m_token;
    const Class* m_class;
    TString& m_error;
};

} // namespace

// ---------------------------------------------------------------------------------------
// Conditions

bool MetadataCondition::ParseIndex(std::string_view text, int32_t& index)
{
    if (text.empty()) return false;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // Checking after each digit keeps the 64-bit sum from overflowing, however long the text
        // is. "2147483647" is accepted and "2147483648" refused, with index left untouched.
        if (value > INT32_MAX) return false;
    }
    index = int32_t(value);
    return true;
}

bool MetadataCondition::Compile(std::string_view text, const Class* elementClass, TString& error)
{
    Reset();
    text = TrimView(text);
    if (text.size() > kMaxTextLength) {
        // The flag is needed because a condition with neither index nor tree otherwise selects
        // everything.
        m_bFailed = true;
        error = "condition longer than " + std::to_string(kMaxTextLength) + " characters";
        return false;
    }
    m_szText.assign(text);
    if (text.empty()) return true;
    // A leading digit commits to an index, so "24h=1" is an error, while "@24h=1" reaches the
    // parser as a comparison of member "24h".
    if (text.front() >= '0' && text.front() <= '9') {
        if (ParseIndex(text, m_iIndex)) return true;
        m_iIndex = -1;
        m_bFailed = true;
        error = "'" + m_szText + "' is not an element index";
        return false;
    }
    ConditionParser parser(text, elementClass, error);
    Node::Ptr root = parser.Parse();
    if (!root) {
        m_bFailed = true;
        return false;
    }
    // The condition owns the tree from here, and Reset deletes it.
    m_pRoot = root.release();
    return true;
}

void MetadataCondition::Reset()
{
    MemDeleteObject(m_pRoot);
    m_pRoot = nullptr;
    m_szText.clear();
    m_iIndex = -1;
    m_bFailed = false;
}

bool MetadataCondition::Selects(const void* element, size_t index) const
{
    if (m_bFailed) return false;
    // An index condition ignores the element itself; a tree ignores the index.
    if (m_iIndex >= 0) return index == size_t(m_iIndex);
    return !m_pRoot || m_pRoot->Evaluate(element);
}

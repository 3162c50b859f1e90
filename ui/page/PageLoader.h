// Reads page documents and resource dictionaries through the metadata loader. A page
// document is a tree: every widget, layout and behaviour in it belongs to exactly one owner.
// A document whose references make two owners share an object, or an object own one of its
// owners, is refused (those references are cut before the page is freed), as is a tree of
// widgets nested more than 256 deep or any value the loader refuses; the reason names what
// was wrong.
#pragma once
#include <string>

namespace UI {

class Page;
class ResourceDictionary;

class PageLoader {
public:
    // A new page (made with MemNew, owned by the caller), or null with the reason.
    static Page* LoadPage(const char* fileName, std::string* error);
    static ResourceDictionary* LoadDictionary(const char* fileName, std::string* error);
    // Cuts every owned reference of the page's tree that reaches an object a second time
    // (shared or leading back up); true when there was none and the tree is not too deep.
    static bool MakeTree(Page& page, std::string* error);
};

} // namespace UI

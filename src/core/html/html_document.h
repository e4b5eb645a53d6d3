#pragma once

#include <QString>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace pw
{

// One element of a parsed document; valid while its document lives.
class HtmlElement
{
  public:
    explicit HtmlElement(const _xmlNode *node = nullptr) : m_node(node) {}

    bool isNull() const { return m_node == nullptr; }
    // The tag name in lower case, as the parser stores it.
    QString name() const;
    // The attribute's value with character references decoded; empty when it is missing.
    QString attribute(const char *lowerName) const;
    // The visible text of the element's content: block elements on their own lines, no script
    // or style text, white space collapsed outside pre. Lines are separated by CR LF.
    QString renderedText() const;
    // All text of the content, concatenated as it stands.
    QString textContent() const;

  private:
    const _xmlNode *m_node;
};

// A page parsed by libxml2's HTML parser, which builds the element tree leniently like a browser,
// runs no scripts and fetches nothing. The text is handed over as UTF-8, so a charset named in
// the page does not change how it is read.
class HtmlDocument
{
  public:
    explicit HtmlDocument(const QString &html);
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument &) = delete;
    HtmlDocument &operator=(const HtmlDocument &) = delete;

    // True when the parser produced no document (for example for empty text).
    bool isNull() const { return m_doc == nullptr; }
    // Every element with that (lower-case) tag name, in document order.
    std::vector<HtmlElement> elementsNamed(const char *lowerName) const;
    // The first body element, or a null element.
    HtmlElement body() const;
    // The text of the first title element with white space stripped and collapsed, as
    // document.title gives it.
    QString title() const;

  private:
    _xmlDoc *m_doc = nullptr;
};

// The attributes of one start tag as the parser reports them: lower-case names, values with
// character references decoded, a repeated attribute kept once.
class HtmlAttributes
{
  public:
    std::vector<std::pair<QString, QString>> items;

    // The value of the attribute; empty when it is missing or has no value.
    QString value(QLatin1StringView lowerName) const;
};

// The start tags of every element with that (lower-case) tag name, in document order, found by
// the same parser without building the document tree: the elements are the ones the tree would
// hold, at a fraction of the cost for a large page. The parse ends once it is past the last place
// where such an element can start.
std::vector<HtmlAttributes> StartTagsNamed(const QString &html, const char *lowerName);

} // namespace pw

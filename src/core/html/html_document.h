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

} // namespace pw

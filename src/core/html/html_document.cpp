#include "html/html_document.h"

#include "text/unit_blocks.h"

#include <QByteArray>
#include <climits>
#include <cstring>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

namespace pw
{

namespace
{

const char *NodeName(const xmlNode *node)
{
    return reinterpret_cast<const char *>(node->name);
}

bool IsElementNamed(const xmlNode *node, const char *lowerName)
{
    return node->type == XML_ELEMENT_NODE && std::strcmp(NodeName(node), lowerName) == 0;
}

QString FromXml(const xmlChar *text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString();
}

// Visits the nodes below root in document order with no recursion and no stack, so a document
// nested arbitrarily deep cannot overflow anything. enter(node) returns whether to descend into
// the node; leave(node) follows for every node entered.
template <typename Enter, typename Leave>
void WalkBelow(const xmlNode *root, Enter enter, Leave leave)
{
    const xmlNode *node = root->children;
    while (node) {
        const bool entered = enter(node);
        if (entered && node->children) {
            node = node->children;
            continue;
        }
        if (entered)
            leave(node);
        while (!node->next) {
            node = node->parent;
            if (node == nullptr || node == root)
                return;
            leave(node);
        }
        node = node->next;
    }
}

template <typename Fn> void ForEachElement(const xmlNode *root, Fn fn)
{
    WalkBelow(
        root,
        [&](const xmlNode *node) {
            if (node->type == XML_ELEMENT_NODE)
                fn(node);
            return true;
        },
        [](const xmlNode *) {});
}

bool IsOneOf(const char *name, std::initializer_list<const char *> names)
{
    for (const char *candidate : names) {
        if (std::strcmp(name, candidate) == 0)
            return true;
    }
    return false;
}

// Elements whose content is never shown as text.
bool IsInvisible(const xmlNode *node)
{
    return IsOneOf(NodeName(node), {"script", "style", "template", "head", "title", "textarea",
                                    "select", "iframe", "object", "embed", "noembed"}) ||
           xmlHasProp(node, reinterpret_cast<const xmlChar *>("hidden")) != nullptr;
}

bool IsBlock(const char *name)
{
    return IsOneOf(name, {"address", "article",   "aside",    "blockquote", "body",    "caption",
                          "center",  "dd",        "details",  "dialog",     "dir",     "div",
                          "dl",      "dt",        "fieldset", "figcaption", "figure",  "footer",
                          "form",    "h1",        "h2",       "h3",         "h4",      "h5",
                          "h6",      "header",    "hgroup",   "hr",         "html",    "legend",
                          "li",      "listing",   "main",     "menu",       "nav",     "ol",
                          "p",       "plaintext", "pre",      "section",    "summary", "table",
                          "tr",      "ul",        "xmp"});
}

bool IsHtmlSpace(char16_t u)
{
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == u'\f';
}

// Lays out the visible text of a subtree roughly as a browser's text view does.
class TextRenderer
{
  public:
    QString render(const xmlNode *root)
    {
        WalkBelow(
            root, [this](const xmlNode *node) { return enter(node); },
            [this](const xmlNode *node) { leave(node); });
        return m_out;
    }

  private:
    bool enter(const xmlNode *node)
    {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            appendText(FromXml(node->content));
            return false;
        }
        if (node->type != XML_ELEMENT_NODE || IsInvisible(node))
            return false;
        const char *name = NodeName(node);
        if (std::strcmp(name, "br") == 0) {
            newLine();
        } else if (IsOneOf(name, {"td", "th"})) {
            if (m_lineHasText)
                m_out += u'\t';
            m_pendingSpace = false;
        } else if (IsBlock(name)) {
            endLine();
        }
        if (IsOneOf(name, {"pre", "listing", "plaintext", "xmp"}))
            ++m_preDepth;
        return true;
    }

    void leave(const xmlNode *node)
    {
        const char *name = NodeName(node);
        if (IsOneOf(name, {"pre", "listing", "plaintext", "xmp"}))
            --m_preDepth;
        if (IsBlock(name))
            endLine();
    }

    void appendText(const QString &text)
    {
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (m_preDepth > 0) {
                if (u == u'\n')
                    newLine();
                else if (u != u'\r')
                    appendVisible(c);
            } else if (IsHtmlSpace(u)) {
                m_pendingSpace = m_lineHasText;
            } else {
                if (m_pendingSpace)
                    m_out += u' ';
                appendVisible(c);
            }
        }
    }

    void appendVisible(QChar c)
    {
        m_out += c;
        m_lineHasText = true;
        m_pendingSpace = false;
    }

    void newLine()
    {
        m_out += QLatin1StringView("\r\n");
        m_lineHasText = false;
        m_pendingSpace = false;
    }

    void endLine()
    {
        if (m_lineHasText)
            newLine();
    }

    QString m_out;
    bool m_lineHasText = false;
    bool m_pendingSpace = false;
    int m_preDepth = 0;
};

const int kParseOptions =
    HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;

int ByteCount(const QByteArray &utf8)
{
    return int(qMin<qsizetype>(utf8.size(), INT_MAX));
}

// Elements that the parser adds where the text has no tag for them.
bool IsImplied(const char *lowerName)
{
    return IsOneOf(lowerName, {"html", "head", "body", "p"});
}

// How far the parser has read into the text handed over. The text is UTF-8 read as UTF-8, so
// the parser's buffer holds the same bytes at the same offsets. (xmlByteConsumed converts the
// rest of the buffer back on every call, and came out wrong once the parser had read the input
// in several pieces.)
long ParsedBytes(const htmlParserCtxt *context)
{
    const xmlParserInput *input = context->input;
    return input ? long(input->consumed) + long(input->cur - input->base) : -1;
}

struct StartTagCollector {
    const char *name;
    htmlParserCtxtPtr context = nullptr;
    long lastOpener = -1; // byte offset of the last "<name" in the text
    std::vector<HtmlAttributes> found;
    long stoppedAt = -1; // where the parser was stopped, -1 while it was not
};

void CollectStartTag(void *userData, const xmlChar *name, const xmlChar **atts)
{
    auto *collector = static_cast<StartTagCollector *>(userData);
    if (std::strcmp(reinterpret_cast<const char *>(name), collector->name) == 0) {
        HtmlAttributes &attributes = collector->found.emplace_back();
        for (const xmlChar **a = atts; a && a[0]; a += 2)
            attributes.items.emplace_back(FromXml(a[0]), FromXml(a[1]));
    }
    // An element of that name starts only where the text reads "<name" (the parser lower-cases
    // ASCII letters alone). Once the parser is past the last such place, no more can follow.
    // Elements the parser implies are reported in the middle of the tag that caused them, so
    // they cannot tell that the parser is past it.
    if (!IsImplied(reinterpret_cast<const char *>(name)) &&
        ParsedBytes(collector->context) > collector->lastOpener) {
        collector->stoppedAt = ParsedBytes(collector->context);
        xmlStopParser(collector->context);
    }
}

// Start tags named like the collector's, from a parse of utf8 that stops past its last opener.
void CollectStartTags(const QByteArray &utf8, StartTagCollector &collector)
{
    htmlParserCtxtPtr context = htmlNewParserCtxt();
    if (!context)
        return;
    // Only start tags are reported: no tree is built, no text is kept.
    std::memset(context->sax, 0, sizeof(*context->sax));
    context->sax->startElement = CollectStartTag;
    context->userData = &collector;
    collector.context = context;
    xmlDocPtr document = htmlCtxtReadMemory(context, utf8.constData(), ByteCount(utf8), nullptr,
                                            "UTF-8", kParseOptions);
    if (document) // not expected without tree callbacks, but never leaked
        xmlFreeDoc(document);
    htmlFreeParserCtxt(context);
    collector.context = nullptr;
}

// The position of the last '<' followed by lowerName in any ASCII case, or -1. Blocks of text
// without '<' are passed over whole on the way back.
qsizetype LastOpener(QStringView text, const char *lowerName)
{
    const qsizetype length = qsizetype(std::strlen(lowerName));
    const char16_t *units = text.utf16();
    qsizetype at = text.size() - 1;
    while (at >= 0) {
        if (at + 1 >= blocks::kSize && blocks::NoneOf(units + at + 1 - blocks::kSize, u'<', u'<')) {
            at -= blocks::kSize;
            continue;
        }
        if (units[at] == u'<' && at + 1 + length <= text.size()) {
            qsizetype i = 0;
            while (i < length) {
                char16_t u = units[at + 1 + i];
                if (u >= u'A' && u <= u'Z')
                    u = char16_t(u + 32);
                if (u != char16_t(uchar(lowerName[i])))
                    break;
                ++i;
            }
            if (i == length)
                return at;
        }
        --at;
    }
    return -1;
}

// The byte offset of the last '<' followed by lowerName in any ASCII case, or -1.
long LastOpener(const QByteArray &text, const char *lowerName)
{
    const size_t length = std::strlen(lowerName);
    const char *begin = text.constData();
    size_t end = size_t(text.size()); // the search covers [begin, begin + end)
    while (const void *found = memrchr(begin, '<', end)) {
        const char *at = static_cast<const char *>(found);
        const size_t offset = size_t(at - begin);
        if (offset + 1 + length <= size_t(text.size()) &&
            qstrnicmp(at + 1, lowerName, qsizetype(length)) == 0)
            return long(offset);
        end = offset;
    }
    return -1;
}

void InitLibxml()
{
    // Sets up the parser's global state once, before any thread parses.
    static const bool initialized = [] {
        xmlInitParser();
        return true;
    }();
    (void)initialized;
}

} // namespace

QString HtmlElement::name() const
{
    return m_node ? QString::fromUtf8(NodeName(m_node)) : QString();
}

QString HtmlElement::attribute(const char *lowerName) const
{
    if (!m_node)
        return {};
    xmlChar *value = xmlGetProp(m_node, reinterpret_cast<const xmlChar *>(lowerName));
    const QString result = FromXml(value);
    xmlFree(value);
    return result;
}

QString HtmlElement::renderedText() const
{
    return m_node ? TextRenderer().render(m_node) : QString();
}

QString HtmlElement::textContent() const
{
    QString text;
    if (!m_node)
        return text;
    WalkBelow(
        m_node,
        [&](const xmlNode *node) {
            if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE)
                text += FromXml(node->content);
            return node->type == XML_ELEMENT_NODE;
        },
        [](const xmlNode *) {});
    return text;
}

HtmlDocument::HtmlDocument(const QString &html)
{
    InitLibxml();
    const QByteArray utf8 = html.toUtf8();
    if (utf8.isEmpty())
        return;
    m_doc = htmlReadMemory(utf8.constData(), ByteCount(utf8), nullptr, "UTF-8", kParseOptions);
}

HtmlDocument::~HtmlDocument()
{
    if (m_doc)
        xmlFreeDoc(m_doc);
}

std::vector<HtmlElement> HtmlDocument::elementsNamed(const char *lowerName) const
{
    std::vector<HtmlElement> found;
    if (!m_doc)
        return found;
    ForEachElement(reinterpret_cast<const xmlNode *>(m_doc), [&](const xmlNode *node) {
        if (std::strcmp(NodeName(node), lowerName) == 0)
            found.emplace_back(node);
    });
    return found;
}

HtmlElement HtmlDocument::body() const
{
    if (!m_doc)
        return HtmlElement();
    const xmlNode *root = xmlDocGetRootElement(m_doc);
    for (const xmlNode *child = root ? root->children : nullptr; child; child = child->next) {
        if (IsElementNamed(child, "body"))
            return HtmlElement(child);
    }
    return HtmlElement();
}

QString HtmlDocument::title() const
{
    const std::vector<HtmlElement> titles = elementsNamed("title");
    if (titles.empty())
        return {};
    const QString raw = titles.front().textContent();
    QString title;
    title.reserve(raw.size());
    bool pendingSpace = false;
    for (const QChar c : raw) {
        if (IsHtmlSpace(c.unicode())) {
            pendingSpace = !title.isEmpty();
        } else {
            if (pendingSpace)
                title += u' ';
            title += c;
            pendingSpace = false;
        }
    }
    return title;
}

QString HtmlAttributes::value(QLatin1StringView lowerName) const
{
    for (const auto &[name, value] : items) {
        if (name == lowerName)
            return value;
    }
    return {};
}

std::vector<HtmlAttributes> StartTagsNamed(const QString &html, const char *lowerName)
{
    InitLibxml();
    // The parse stops once it is past the last place that reads "<name". Most pages hold that
    // place early (a meta tag in the head): then only the text up to a little past it is
    // converted and parsed. Should that parse not stop well before its end, which would have
    // let the cut change what it read, the whole text is parsed as before.
    constexpr qsizetype kAfterLastOpener = 2048; // UTF-16 units kept past the last opener
    constexpr long kUnreadTail = 64;             // bytes the stopped parser must have left
    if (!IsImplied(lowerName)) {
        const qsizetype last = LastOpener(QStringView(html), lowerName);
        if (last < 0)
            return {};
        if (last + kAfterLastOpener < html.size()) {
            StartTagCollector collector{lowerName, nullptr, -1, {}};
            QByteArray head = QStringView(html).left(last).toUtf8();
            collector.lastOpener = long(head.size());
            head += QStringView(html).sliced(last, kAfterLastOpener).toUtf8();
            CollectStartTags(head, collector);
            if (collector.stoppedAt >= 0 && collector.stoppedAt + kUnreadTail <= head.size())
                return std::move(collector.found);
        }
    }
    StartTagCollector collector{lowerName, nullptr, -1, {}};
    const QByteArray utf8 = html.toUtf8();
    collector.lastOpener = IsImplied(lowerName) ? LONG_MAX : LastOpener(utf8, lowerName);
    if (collector.lastOpener < 0 || utf8.isEmpty())
        return {};
    CollectStartTags(utf8, collector);
    return std::move(collector.found);
}

} // namespace pw

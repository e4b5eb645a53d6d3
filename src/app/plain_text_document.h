#pragma once

#include <QString>
#include <memory>

class QPlainTextEdit;
class QTextDocument;
class QThread;

namespace pw
{

// A text document for a plain-text box, built off the GUI thread: filling a box with megabytes
// of text in one call would hold the window up for most of a second.
struct DocumentDeleter {
    void operator()(QTextDocument *document) const;
};
using PlainTextDocument = std::unique_ptr<QTextDocument, DocumentDeleter>;

// On a worker thread: the document holding the text, handed over to the GUI thread `target`.
PlainTextDocument BuildPlainTextDocument(const QString &text, QThread *target);

// On the GUI thread: the box shows the document and owns it; its previous document goes.
void InstallDocument(QPlainTextEdit *box, PlainTextDocument document);

} // namespace pw

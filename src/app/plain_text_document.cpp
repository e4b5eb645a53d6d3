#include "plain_text_document.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QThread>

namespace pw
{

void DocumentDeleter::operator()(QTextDocument *document) const
{
    // It lives on the GUI thread once built, wherever the last owner lets it go.
    if (document)
        document->deleteLater();
}

PlainTextDocument BuildPlainTextDocument(const QString &text, QThread *target)
{
    PlainTextDocument document(new QTextDocument);
    // No layout yet: the box's plain-text layout is attached on the GUI thread.
    document->setUndoRedoEnabled(false);
    document->setPlainText(text);
    document->setUndoRedoEnabled(true);
    document->moveToThread(target);
    return document;
}

void InstallDocument(QPlainTextEdit *box, PlainTextDocument document)
{
    QTextDocument *shown = document.release();
    shown->setDefaultFont(box->font());
    shown->setDocumentLayout(new QPlainTextDocumentLayout(shown));
    shown->setParent(box);
    box->setDocument(shown); // deletes the previous document, a child of the box
}

} // namespace pw

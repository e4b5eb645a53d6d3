#include "check_multiple_window.h"

#include "desktop.h"
#include "text/lines.h"
#include "ui_text.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace pw
{

TFormCheckMultiple::TFormCheckMultiple(Desktop &desktop, QString programPath, QWidget *parent)
    : QDialog(parent), m_desktop(desktop), m_programPath(std::move(programPath))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Tool);
    setWindowTitle(T("Check Multiple Websites"));
    buildWidgets();
    m_text->setPlainText(defaultLines().join(QLatin1Char('\n')));

    connect(m_ok, &QPushButton::clicked, this, &TFormCheckMultiple::startInstances);
    // Esc rejects the dialog as "Cancel" does; either way the window closes and is deleted.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QStringList TFormCheckMultiple::defaultLines()
{
    return {QStringLiteral("https://www.wikipedia.org/"), QStringLiteral("https://www.python.org/"),
            QStringLiteral("https://www.mozilla.org/")};
}

void TFormCheckMultiple::buildWidgets()
{
    auto *layout = new QVBoxLayout(this);

    m_text = new QPlainTextEdit(this);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = m_text->font();
    font.setPointSize(13);
    m_text->setFont(font);
    layout->addWidget(m_text, 1);

    m_ok = new QPushButton(T("OK"), this);
    m_cancel = new QPushButton(T("Cancel"), this);
    // Enter in the text box starts a new line rather than pressing "OK".
    for (QPushButton *button : {m_ok, m_cancel})
        button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    resize(635, 299);
}

void TFormCheckMultiple::startInstances()
{
    // A blank line would only open an idle window. The line goes over as it stands: the new
    // instance trims its command line itself, and a project path keeps its blanks.
    for (const QString &line : SplitLines(m_text->toPlainText())) {
        if (line.trimmed().isEmpty())
            continue;
        // A line that cannot be started is passed over; the others still start.
        m_desktop.startInstance(m_programPath, {line});
    }
    accept();
}

TFormCheckMultiple *OpenCheckMultiple(Desktop &desktop, const QString &programPath,
                                      QWidget *mainWindow)
{
    auto *window = new TFormCheckMultiple(desktop, programPath, mainWindow);
    const QScreen *screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
    window->move(screen->availableGeometry().center() - window->rect().center());
    window->show();
    return window;
}

} // namespace pw

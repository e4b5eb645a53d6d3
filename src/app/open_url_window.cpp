/*
 * Builds a modeless question dialog that shows one address read-only, with buttons to copy it,
 * open it through OpenAddress and close, or just close. The dialog deletes itself when closed, and
 * OpenUrlWindow creates, places, shows and focuses each one.
 */
#include "open_url_window.h"

#include "address_opener.h"
#include "copy_menus.h"
#include "desktop.h"
#include "ui_text.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace pw
{

namespace
{

// Two overlapping sheets, the usual picture of "Copy".
QIcon copyIcon()
{
    // Used only when the icon theme has no edit-copy image: two 9 by 10 outlines, the second moved
    // 4 right and 3 down.
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(0x5A, 0x6B, 0x7D));
    p.setBrush(Qt::white);
    p.drawRect(QRect(1, 1, 9, 10));
    p.drawRect(QRect(5, 4, 9, 10));
    return QIcon(image);
}

} // namespace

TFormURL::TFormURL(const QString &address, Desktop &desktop, QWidget *parent)
    : QDialog(parent), m_desktop(desktop)
{
    // Callers keep no owner; the window deletes itself when closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(T("Open URL"));
    buildWidgets();
    m_address->setText(address);
    // Puts the cursor at the start so a long address shows its beginning, not its end.
    m_address->setCursorPosition(0);

    connect(m_copy, &QToolButton::clicked, this, [this] { CopyToClipboard(m_address->text()); });
    connect(m_yes, &QPushButton::clicked, this, [this] {
        OpenAddress(QUrl(m_address->text(), QUrl::TolerantMode), m_desktop, this);
        close();
    });
    // Esc rejects the dialog as "No" does; either way it closes and is deleted.
    connect(m_no, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormURL::buildWidgets()
{
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    icon->setFixedSize(48, 48);

    auto *question = new QLabel(T("Do you want to open the URL?"), this);
    m_address = new QLineEdit(this);
    m_address->setReadOnly(true);
    m_copy = new QToolButton(this);
    m_copy->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy"), copyIcon()));
    m_copy->setToolTip(T("Copy"));
    m_yes = new QPushButton(T("Yes"), this);
    m_no = new QPushButton(T("No"), this);
    m_yes->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(question, 0, 1, 1, 2);
    grid->addWidget(m_address, 1, 1);
    grid->addWidget(m_copy, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_yes);
    buttons->addWidget(m_no);
    grid->addLayout(buttons, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    // The size is fixed at 434 by 101 or larger, grown to the layout's size hint when texts are
    // wider or taller.
    setFixedSize(QSize(434, 101).expandedTo(sizeHint()));
}

TFormURL *OpenUrlWindow(const QString &address, Desktop &desktop, QWidget *parent)
{
    auto *window = new TFormURL(address, desktop, parent);
    // Example: a parent centred at (600, 400) and a window whose rect centre is (217, 50) put the
    // window's corner at (383, 350).
    if (parent)
        window->move(parent->geometry().center() - window->rect().center());
    window->show();
    window->yesButton()->setFocus();
    return window;
}

} // namespace pw

#include "url_row.h"

#include "main_menu.h"
#include "ui_text.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

namespace pw
{

UrlRow::UrlRow(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 2);

    m_label = new QLabel(T("URL:"), this);
    m_urlBox = new QComboBox(this);
    m_urlBox->setObjectName(QStringLiteral("urlBox"));
    m_urlBox->setEditable(true);
    m_urlBox->setInsertPolicy(QComboBox::NoInsert);
    // History entries are suggested in a list below the box, never written into it: Enter
    // crawls what was typed. (With duplicates refused, the box would also swap a typed URL for
    // a history entry that differs only in case.)
    m_urlBox->setDuplicatesEnabled(true);
    QCompleter *completer = m_urlBox->completer();
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->popup()->installEventFilter(this);
    m_urlBox->setMaxVisibleItems(20);
    m_urlBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_urlBox->setMinimumContentsLength(20);
    m_urlBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_urlBox->lineEdit()->setClearButtonEnabled(false);
    m_label->setBuddy(m_urlBox);

    m_menu = new QMenu(this);
    m_startItem = m_menu->addAction(T("Start"));
    QFont bold = m_startItem->font();
    bold.setBold(true);
    m_startItem->setFont(bold); // the default item
    m_menu->addSeparator();
    m_analyzeItem = m_menu->addAction(T("Analyze URL..."));
    m_copyUrlItem = m_menu->addAction(T("Copy URL"));
    m_goToUrlItem = m_menu->addAction(T("Go to URL"));
    m_webTools = AddWebToolItems(m_menu);

    m_start = new QToolButton(this);
    m_start->setObjectName(QStringLiteral("startButton"));
    m_start->setText(T("Start"));
    m_start->setPopupMode(QToolButton::MenuButtonPopup);
    m_start->setMenu(m_menu);
    m_start->setMinimumWidth(110);
    m_start->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_start->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    m_showOptions = new QCheckBox(T("Show Options"), this);
    m_showOptions->setObjectName(QStringLiteral("showOptions"));

    layout->addWidget(m_label);
    layout->addWidget(m_urlBox, 1);
    layout->addWidget(m_start);
    layout->addSpacing(8);
    layout->addWidget(m_showOptions);

    connect(m_start, &QToolButton::clicked, this, &UrlRow::startClicked);
    // Enter is taken here, not from returnPressed: with suggestions on, the box hands one
    // Enter to its line edit twice.
    m_urlBox->lineEdit()->installEventFilter(this);
    m_urlBox->installEventFilter(this); // keys sent to the box itself
}

bool UrlRow::eventFilter(QObject *watched, QEvent *event)
{
    QAbstractItemView *popup = m_urlBox->completer()->popup();
    const bool enter = event->type() == QEvent::KeyPress &&
                       (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
                        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
    if (!enter || (watched != popup && watched != m_urlBox->lineEdit() && watched != m_urlBox))
        return QWidget::eventFilter(watched, event);
    // Enter while suggestions are listed starts with the entry the user moved to, or else
    // with what was typed, even where the list marks an entry equal to it but for case.
    if (watched == popup) {
        const QString typed = m_urlBox->lineEdit()->text();
        const QString chosen = popup->currentIndex().data().toString();
        popup->hide();
        m_urlBox->setEditText(
            !chosen.isEmpty() && chosen.compare(typed, Qt::CaseInsensitive) != 0 ? chosen : typed);
    }
    Q_EMIT startClicked();
    return true;
}

QString UrlRow::urlText() const
{
    return m_urlBox->currentText();
}

void UrlRow::setUrlText(const QString &text)
{
    m_urlBox->setEditText(text);
}

void UrlRow::setHistory(const QStringList &urls)
{
    const QString text = urlText();
    const QSignalBlocker block(m_urlBox);
    m_urlBox->clear();
    m_urlBox->addItems(urls);
    m_urlBox->setEditText(text);
}

QStringList UrlRow::history() const
{
    QStringList urls;
    for (int i = 0; i < m_urlBox->count(); ++i)
        urls.append(m_urlBox->itemText(i));
    return urls;
}

} // namespace pw

/*
 * Runs the "Language" dialog. The combo box lists English plus one display name per language file,
 * each drawn with its flag by a custom delegate. The translator box is refilled from the language
 * folder whenever the selection changes. The entry shown once filling is done is kept as
 * m_atOpening. okClicked compares the current entry against it, asks for a restart only when they
 * differ, and records the chosen file name only after "Yes".
 */
#include "language_window.h"

#include "address_opener.h"
#include "desktop.h"
#include "flag_images.h"
#include "result_icons.h"
#include "translation/language_files.h"
#include "translation/language_window_data.h"
#include "translation/translation.h"
#include "ui_text.h"
#include "webtools/web_tool_address.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <algorithm>

namespace pw
{

namespace
{

// This entry has no language file behind it. It is both a list entry and the fallback when no
// language is loaded.
const QString kEnglish = QStringLiteral("English");

// Draws each entry of the list as its flag and then its name, one flag's width further on.
class FlagItemDelegate : public QStyledItemDelegate
{
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style draws the item background first, so selection highlighting still shows. The flag
    // then goes at the left margin, centred vertically, and the name is elided to the space after
    // the flag and two margins.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);

        const QString name = index.data(Qt::DisplayRole).toString();
        const QRect rect = option.rect.adjusted(kMargin, 0, -kMargin, 0);
        const QPoint flagAt(rect.left(), rect.top() + (rect.height() - kFlagSize.height()) / 2);
        painter->drawPixmap(flagAt, FlagImage(FlagImageName(name)));
        const QRect textRect = rect.adjusted(kFlagSize.width() + kMargin * 2, 0, 0, 0);
        painter->setPen(option.palette.color(
            option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                          option.fontMetrics.elidedText(name, Qt::ElideRight, textRect.width()));
    }

    // The width matches paint's layout: one margin before the flag, two between the flag and the
    // text, and one after the text. With kMargin at 3 that adds 12 px to the flag and text widths.
    // The height keeps at least 3 px above and below the flag.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize text = QStyledItemDelegate::sizeHint(option, index);
        return {kFlagSize.width() + kMargin * 4 +
                    option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()),
                std::max(text.height(), kFlagSize.height() + 6)};
    }

  private:
    static constexpr int kMargin = 3;
};

} // namespace

TTranslateForm::TTranslateForm(Desktop &desktop, QWidget *parent)
    : QDialog(parent), m_desktop(desktop)
{
    setWindowTitle(T("Language"));
    buildWidgets();
    fillLanguages();
    // This is read after fillLanguages, so it is the entry actually shown, which may be English or
    // the first entry as a fallback.
    m_atOpening = m_languages->currentText();
    // The text is filled once by hand. The connection is made only after filling, so the additions
    // and setCurrentIndex in fillLanguages do not trigger it.
    showTranslators();
    connect(m_languages, &QComboBox::currentIndexChanged, this, &TTranslateForm::showTranslators);
    connect(m_ok, &QPushButton::clicked, this, &TTranslateForm::okClicked);
    connect(m_contribute, &QLabel::linkActivated, this,
            [this] { OpenAddress(QUrl(TranslationProjectAddress()), m_desktop, this); });
    // A fixed size to the layout's hint keeps the dialog from being resized.
    setFixedSize(sizeHint());
}

QStringList TTranslateForm::LanguageEntries(const QStringList &languageFiles)
{
    QStringList entries{kEnglish};
    for (const QString &file : languageFiles)
        entries.append(languageDisplayName(file));
    // The stable sort keeps names that differ only in case in their incoming order, with English
    // first and then the files in the order given.
    std::stable_sort(entries.begin(), entries.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

void TTranslateForm::buildWidgets()
{
    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(10);

    m_languages = new QComboBox(this);
    m_languages->setObjectName(QStringLiteral("languageList"));
    m_languages->setItemDelegate(new FlagItemDelegate(m_languages));
    m_languages->setIconSize(kFlagSize);
    m_languages->setMinimumWidth(220);
    auto *languageLabel = new QLabel(T("User Interface Language:"), this);
    languageLabel->setBuddy(m_languages);

    m_translators = new QPlainTextEdit(this);
    m_translators->setReadOnly(true);
    m_translators->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The box is six text lines tall, whatever the number of translators.
    m_translators->setFixedHeight(6 * fontMetrics().lineSpacing());
    m_translators->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *menu = new QMenu(m_translators);
    QAction *copy = menu->addAction(T("Copy"));
    QAction *selectAll = menu->addAction(T("Select All"));
    connect(copy, &QAction::triggered, m_translators, &QPlainTextEdit::copy);
    connect(selectAll, &QAction::triggered, m_translators, &QPlainTextEdit::selectAll);
    connect(m_translators, &QWidget::customContextMenuRequested, this,
            [this, menu, copy](const QPoint &pos) {
                // Copy is re-enabled on each opening, and only when text is selected.
                copy->setEnabled(m_translators->textCursor().hasSelection());
                menu->exec(m_translators->viewport()->mapToGlobal(pos));
            });
    auto *translatorsLabel = new QLabel(T("Translated by:"), this);
    translatorsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_contribute = new QLabel(this);
    // The caption is escaped because the label is rich text. The link target is only a
    // placeholder; linkActivated opens the translation project's address instead.
    m_contribute->setText(
        QStringLiteral("<a href=\"#\">%1</a>").arg(T("Contribute to Translation").toHtmlEscaped()));
    m_contribute->setTextFormat(Qt::RichText);
    m_contribute->setCursor(Qt::PointingHandCursor);

    m_ok = new QPushButton(ResultIcon(QStringLiteral("check-icon")), T("OK"), this);
    m_ok->setDefault(true);
    m_ok->setMinimumWidth(90);

    grid->addWidget(languageLabel, 0, 0);
    grid->addWidget(m_languages, 0, 1);
    grid->addWidget(translatorsLabel, 1, 0, Qt::AlignTop);
    grid->addWidget(m_translators, 1, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_contribute);
    bottom->addStretch(1);
    bottom->addWidget(m_ok);
    grid->addLayout(bottom, 2, 0, 1, 2);
}

void TTranslateForm::fillLanguages()
{
    for (const QString &name : LanguageEntries(LanguageFiles()))
        m_languages->addItem(FlagImage(FlagImageName(name)), name);
    // The loaded language, or English when none is loaded.
    const QString current = CurrentLanguageName().isEmpty() && CurrentLanguageFile().isEmpty()
                                ? kEnglish
                                : CurrentLanguageName();
    const int index = m_languages->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_languages->setCurrentIndex(std::max(index, 0));
}

void TTranslateForm::showTranslators()
{
    m_translators->setPlainText(
        TranslatorLines(LanguageFolder(), m_languages->currentText()).join(QLatin1Char('\n')));
}

void TTranslateForm::okClicked()
{
    const QString selected = m_languages->currentText();
    // With no change the dialog is accepted and m_chosenFile stays empty.
    if (selected == m_atOpening) {
        accept();
        return;
    }
    // "No" leaves the dialog open with the choice still selected.
    if (!m_desktop.confirm(this, T("Confirmation"), T("Restart Application?"), T("Yes"), T("No")))
        return;
    // The file name is built from the shown entry, so choosing English yields "English.lang.txt".
    m_chosenFile = selected + QStringLiteral(".lang.txt");
    accept();
}

} // namespace pw

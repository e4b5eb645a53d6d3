/*
 * Builds the report settings window. The header, footer and font are filled from the stored report
 * options, and each user edit of them is written back to the settings at once. The two section
 * boxes are not stored: they start checked in every new window and only shape the section text
 * passed with Export. Export hands the current texts, the font and that section text to
 * ExportControl. OpenReportSettings creates the window, sizes it, centres it and shows it.
 */
#include "report_settings_window.h"

#include "desktop.h"
#include "export_control.h"
#include "report_settings.h"
#include "settings/settings.h"
#include "ui_text.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace pw
{

TFormPDF::TFormPDF(Desktop &desktop, Settings &settings, ExportControl &exports, QWidget *parent)
    : QDialog(parent), m_desktop(desktop), m_settings(settings), m_exports(exports)
{
    // The window is deleted on close, so each OpenReportSettings call gets a fresh window and no
    // caller has to free it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(T("Report Settings"));
    buildWidgets();

    // Filled without counting as the user's change: only edits write the keys.
    const ReportOptions options = ReadReportOptions(m_settings);
    m_header->setText(options.header);
    m_footer->setText(options.footer);
    m_font = options.font;
    showFont();

    connect(m_header, &QLineEdit::textEdited, this,
            [this](const QString &text) { WriteReportHeader(m_settings, text); });
    connect(m_footer, &QLineEdit::textEdited, this,
            [this](const QString &text) { WriteReportFooter(m_settings, text); });
    connect(m_changeFont, &QPushButton::clicked, this, &TFormPDF::changeFont);
    connect(m_export, &QPushButton::clicked, this, &TFormPDF::exportReport);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

void TFormPDF::buildWidgets()
{
    auto *layout = new QVBoxLayout(this);
    // Fixed size: the window is as large as its controls, "Change Font..." in the chosen font
    // included.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_header = new QLineEdit(this);
    m_footer = new QLineEdit(this);
    // Each label is the buddy of its box, so a shortcut in the label's text, if it has one,
    // focuses the box.
    for (auto [caption, box] : {std::pair{"Header", m_header}, std::pair{"Footer", m_footer}}) {
        auto *label = new QLabel(T(caption), this);
        label->setBuddy(box);
        box->setMinimumWidth(360);
        layout->addWidget(label);
        layout->addWidget(box);
    }

    m_audit = new QCheckBox(T("SEO Audit"), this);
    m_anchors = new QCheckBox(T("Anchors"), this);
    m_audit->setChecked(true);
    m_anchors->setChecked(true);
    auto *sections = new QHBoxLayout;
    sections->addWidget(m_audit);
    sections->addWidget(m_anchors);
    sections->addStretch(1);
    layout->addSpacing(6);
    layout->addLayout(sections);

    m_changeFont = new QPushButton(T("Change Font..."), this);
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(m_changeFont);
    fontRow->addStretch(1);
    layout->addLayout(fontRow);

    m_export = new QPushButton(T("Export"), this);
    m_close = new QPushButton(T("Close"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_export);
    buttons->addWidget(m_close);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    // Enter in a text box presses nothing; Esc closes the window, as "Close" does.
    for (QPushButton *button : {m_changeFont, m_export, m_close})
        button->setAutoDefault(false);
}

QString TFormPDF::parameterText() const
{
    QString parameter;
    // The names are joined with no separator: both boxes checked give "AuditAnchors", and neither
    // gives an empty text.
    if (m_audit->isChecked())
        parameter += QStringLiteral("Audit");
    if (m_anchors->isChecked())
        parameter += QStringLiteral("Anchors");
    return parameter;
}

void TFormPDF::showFont()
{
    // The colour goes into the palette's button text role, because setFont does not carry a
    // colour.
    m_changeFont->setFont(ReportDialogFont(m_font));
    QPalette palette = m_changeFont->palette();
    palette.setColor(QPalette::ButtonText, ReportFontColor(m_font.color));
    m_changeFont->setPalette(palette);
}

void TFormPDF::changeFont()
{
    // When no font is chosen, for example because the dialog was cancelled, the stored font and
    // the settings stay untouched.
    const std::optional<QFont> chosen = m_desktop.chooseFont(this, ReportDialogFont(m_font));
    if (!chosen)
        return;
    // The dialog offers no colour, so the stored one stays as it is (a system colour too).
    ReportFontSettings font = ReportFontSettingsFrom(*chosen, QColor(), m_font.charSet);
    font.color = m_font.color;
    m_font = font;
    // The font is stored before the button is redrawn, and the stored value is what a later window
    // reads.
    WriteReportFont(m_settings, m_font);
    showFont();
}

void TFormPDF::exportReport()
{
    // The boxes are read at the moment of export rather than the settings, so the report matches
    // what the window shows.
    ReportOptions options;
    options.header = m_header->text();
    options.footer = m_footer->text();
    options.font = m_font;
    m_exports.exportReport(this, options, parameterText());
}

TFormPDF *OpenReportSettings(Desktop &desktop, Settings &settings, ExportControl &exports,
                             QWidget *mainWindow)
{
    auto *window = new TFormPDF(desktop, settings, exports, mainWindow);
    // adjustSize runs first so that rect() below has the final size the centring needs.
    window->adjustSize();
    // Without a main window the primary screen is used. Centring uses the screen's available area,
    // which leaves out taskbars and docks.
    const QScreen *screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen();
    window->move(screen->availableGeometry().center() - window->rect().center());
    window->show();
    return window;
}

} // namespace pw

#pragma once

#include "report_font.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace pw
{

class Desktop;
class ExportControl;
class Settings;

// "Report Settings": the header and footer texts, the two optional sections and the report
// font, then "Export". There is no Save or Cancel: each change of a text or of the font is
// written to settings.ini at once, so the next report (and the next start) uses it. Modeless;
// a new window per command, deleted when it closes.
class TFormPDF : public QDialog
{
    Q_OBJECT

  public:
    TFormPDF(Desktop &desktop, Settings &settings, ExportControl &exports,
             QWidget *parent = nullptr);

    QLineEdit *headerBox() const { return m_header; }
    QLineEdit *footerBox() const { return m_footer; }
    QCheckBox *auditBox() const { return m_audit; }
    QCheckBox *anchorsBox() const { return m_anchors; }
    QPushButton *changeFontButton() const { return m_changeFont; }
    QPushButton *exportButton() const { return m_export; }
    QPushButton *closeButton() const { return m_close; }

    // The sections to include: "Audit" when "SEO Audit" is checked, then "Anchors".
    QString parameterText() const;

  private:
    void buildWidgets();
    void changeFont();
    void exportReport();
    // Draws "Change Font..." in the report font.
    void showFont();

    Desktop &m_desktop;
    Settings &m_settings;
    ExportControl &m_exports;
    ReportFontSettings m_font; // as last read from the settings or chosen
    QLineEdit *m_header = nullptr;
    QLineEdit *m_footer = nullptr;
    QCheckBox *m_audit = nullptr;
    QCheckBox *m_anchors = nullptr;
    QPushButton *m_changeFont = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_close = nullptr;
};

// Opens a new report settings window over the main window, centred on the screen.
TFormPDF *OpenReportSettings(Desktop &desktop, Settings &settings, ExportControl &exports,
                             QWidget *mainWindow);

} // namespace pw

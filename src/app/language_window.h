#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pw
{

class Desktop;

// "Language": the interface languages with their flags, the translators of the chosen one, a
// link to the translation project and "OK". A language other than the one at opening is taken
// only after "Restart Application?" is answered "Yes"; the window then closes with that
// language's file name as its choice, and the main window writes the setting and restarts.
// Esc closes it without a change.
class TTranslateForm : public QDialog
{
    Q_OBJECT

  public:
    explicit TTranslateForm(Desktop &desktop, QWidget *parent = nullptr);

    QComboBox *languageList() const { return m_languages; }
    QPlainTextEdit *translatorsBox() const { return m_translators; }
    QLabel *contributeLink() const { return m_contribute; }
    QPushButton *okButton() const { return m_ok; }

    QString languageAtOpening() const { return m_atOpening; }
    // The language file to restart in ("German.lang.txt"), once the restart was confirmed;
    // empty otherwise.
    QString chosenLanguageFile() const { return m_chosenFile; }

    // The entries of the list: "English" and the shown name of each language file, sorted
    // without regard to case.
    static QStringList LanguageEntries(const QStringList &languageFiles);

  private:
    void buildWidgets();
    void fillLanguages();
    void showTranslators();
    void okClicked();

    Desktop &m_desktop;
    QComboBox *m_languages = nullptr;
    QPlainTextEdit *m_translators = nullptr;
    QLabel *m_contribute = nullptr;
    QPushButton *m_ok = nullptr;
    QString m_atOpening;
    QString m_chosenFile;
};

} // namespace pw

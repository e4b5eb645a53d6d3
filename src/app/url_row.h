#pragma once

#include "main_menu.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QToolButton;

namespace pw
{

// The URL row: "URL:", the URL box (an editable list of the history showing up to 20
// entries), the Start/Stop split button with its menu, and "Show Options".
class UrlRow : public QWidget
{
    Q_OBJECT

  public:
    explicit UrlRow(QWidget *parent = nullptr);

    QComboBox *urlBox() const { return m_urlBox; }
    QToolButton *startButton() const { return m_start; }
    QMenu *startMenu() const { return m_menu; }
    QCheckBox *showOptions() const { return m_showOptions; }

    QAction *startItem() const { return m_startItem; }
    QAction *analyzeItem() const { return m_analyzeItem; }
    QAction *copyUrlItem() const { return m_copyUrlItem; }
    QAction *goToUrlItem() const { return m_goToUrlItem; }
    const WebToolItems &webToolItems() const { return m_webTools; }

    QString urlText() const;
    void setUrlText(const QString &text);
    // Replaces the drop-down list, keeping the text in the box.
    void setHistory(const QStringList &urls);
    QStringList history() const;

  Q_SIGNALS:
    // The button itself, or Enter in the URL box.
    void startClicked();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QLabel *m_label = nullptr;
    QComboBox *m_urlBox = nullptr;
    QToolButton *m_start = nullptr;
    QMenu *m_menu = nullptr;
    QCheckBox *m_showOptions = nullptr;
    QAction *m_startItem = nullptr;
    QAction *m_analyzeItem = nullptr;
    QAction *m_copyUrlItem = nullptr;
    QAction *m_goToUrlItem = nullptr;
    WebToolItems m_webTools;
};

} // namespace pw

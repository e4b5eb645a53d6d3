#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace pw
{

class Desktop;

// "Open URL": shows an address and opens it on "Yes"; "No" or Esc closes it. Modeless; a new
// window per command, deleted when it closes.
class TFormURL : public QDialog
{
    Q_OBJECT

  public:
    TFormURL(const QString &address, Desktop &desktop, QWidget *parent = nullptr);

    QLineEdit *addressBox() const { return m_address; }
    QToolButton *copyButton() const { return m_copy; }
    QPushButton *yesButton() const { return m_yes; }
    QPushButton *noButton() const { return m_no; }

  private:
    void buildWidgets();

    Desktop &m_desktop;
    QLineEdit *m_address = nullptr;
    QToolButton *m_copy = nullptr;
    QPushButton *m_yes = nullptr;
    QPushButton *m_no = nullptr;
};

// Opens a new "Open URL" window for the address, centred over parent, with "Yes" focused.
TFormURL *OpenUrlWindow(const QString &address, Desktop &desktop, QWidget *parent);

} // namespace pw

#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace pw
{

// The scope row: "Domain Name" / "Subdomain Name" and "Internal URL Limit:".
class ScopeRow : public QWidget
{
    Q_OBJECT

  public:
    explicit ScopeRow(QWidget *parent = nullptr);

    QRadioButton *domainName() const { return m_domain; }
    QRadioButton *subdomainName() const { return m_subdomain; }
    QSpinBox *pageLimit() const { return m_limit; }

  private:
    QRadioButton *m_domain = nullptr;
    QRadioButton *m_subdomain = nullptr;
    QSpinBox *m_limit = nullptr;
};

// The option rows shown with "Show Options": the two timeouts and the user agent; the ignored
// extensions; the ignored URL masks, one per line.
class OptionRows : public QWidget
{
    Q_OBJECT

  public:
    explicit OptionRows(QWidget *parent = nullptr);

    QLineEdit *connectionTimeout() const { return m_connectionTimeout; }
    QLineEdit *responseTimeout() const { return m_responseTimeout; }
    QComboBox *userAgent() const { return m_agent; }
    QLineEdit *ignoreExtensions() const { return m_ignoreExtensions; }
    QPlainTextEdit *ignoreUrls() const { return m_ignoreUrls; }

  private:
    QLineEdit *m_connectionTimeout = nullptr;
    QLineEdit *m_responseTimeout = nullptr;
    QComboBox *m_agent = nullptr;
    QLineEdit *m_ignoreExtensions = nullptr;
    QPlainTextEdit *m_ignoreUrls = nullptr;
};

} // namespace pw

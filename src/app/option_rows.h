#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace pw
{

// The scope row: "Domain Name" / "Subdomain Name", "Internal URL Limit:" and "Max Threads:".
class ScopeRow : public QWidget
{
    Q_OBJECT

  public:
    explicit ScopeRow(QWidget *parent = nullptr);

    QRadioButton *domainName() const { return m_domain; }
    QRadioButton *subdomainName() const { return m_subdomain; }
    QSpinBox *pageLimit() const { return m_limit; }
    QSpinBox *threads() const { return m_threads; }

  private:
    QRadioButton *m_domain = nullptr;
    QRadioButton *m_subdomain = nullptr;
    QSpinBox *m_limit = nullptr;
    QSpinBox *m_threads = nullptr;
};

// The option rows shown with "Show Options": the two timeouts, the request rate and the user
// agent; the ignored extensions; the ignored URL masks, one per line.
class OptionRows : public QWidget
{
    Q_OBJECT

  public:
    explicit OptionRows(QWidget *parent = nullptr);

    QLineEdit *connectionTimeout() const { return m_connectionTimeout; }
    QLineEdit *responseTimeout() const { return m_responseTimeout; }
    QSpinBox *maxUrlsPerSecond() const { return m_rate; }
    QComboBox *userAgent() const { return m_agent; }
    QLineEdit *ignoreExtensions() const { return m_ignoreExtensions; }
    QPlainTextEdit *ignoreUrls() const { return m_ignoreUrls; }

  private:
    QLineEdit *m_connectionTimeout = nullptr;
    QLineEdit *m_responseTimeout = nullptr;
    QSpinBox *m_rate = nullptr;
    QComboBox *m_agent = nullptr;
    QLineEdit *m_ignoreExtensions = nullptr;
    QPlainTextEdit *m_ignoreUrls = nullptr;
};

} // namespace pw

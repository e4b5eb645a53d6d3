/*
 * Builds the two rows of crawl options as widgets. ScopeRow holds the domain or subdomain choice
 * and spin boxes for the page limit and thread count. OptionRows holds the timeouts, rate limit,
 * user agent and the ignore lists. Each input gets an object name and a starting value, with
 * ranges from setting constants; no values are read or stored here.
 */
#include "option_rows.h"

#include "settings/settings.h"
#include "ui_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace pw
{

namespace
{

// Starts at 10000 and is capped at 90 pixels wide; the validator is parented to the box, so it is
// deleted with it.
QLineEdit *timeoutBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    // Digits only, as typed; an empty box is allowed and read as no number.
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    box->setText(QStringLiteral("10000"));
    box->setMaximumWidth(90);
    return box;
}

} // namespace

ScopeRow::ScopeRow(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    m_domain = new QRadioButton(T("Domain Name"), this);
    m_domain->setObjectName(QStringLiteral("domainName"));
    m_subdomain = new QRadioButton(T("Subdomain Name"), this);
    m_subdomain->setObjectName(QStringLiteral("subdomainName"));
    // The two radio buttons share a parent, so Qt keeps them exclusive; checking Domain Name here
    // makes sure one is on from the start.
    m_domain->setChecked(true);
    auto *limitLabel = new QLabel(T("Internal URL Limit:"), this);
    m_limit = new QSpinBox(this);
    m_limit->setObjectName(QStringLiteral("pageLimit"));
    // The range is set before the value so the default is kept within the limits rather than
    // clamped to the spin box's built-in range of 0 to 99.
    m_limit->setRange(kMinPageLimit, kMaxPageLimit);
    m_limit->setValue(kDefaultPageLimit);
    m_limit->setMinimumWidth(110);
    // The buddy lets the label's shortcut, if its text has one, move focus to the spin box.
    limitLabel->setBuddy(m_limit);
    auto *threadsLabel = new QLabel(T("Max Threads:"), this);
    m_threads = new QSpinBox(this);
    m_threads->setObjectName(QStringLiteral("threads"));
    m_threads->setRange(kMinThreads, kMaxThreads);
    m_threads->setValue(kDefaultThreads);
    m_threads->setToolTip(T("Pages fetched at once"));
    threadsLabel->setBuddy(m_threads);

    layout->addWidget(m_domain);
    layout->addWidget(m_subdomain);
    layout->addSpacing(24);
    layout->addWidget(limitLabel);
    layout->addWidget(m_limit);
    layout->addSpacing(8);
    layout->addWidget(threadsLabel);
    layout->addWidget(m_threads);
    layout->addStretch(1);
}

OptionRows::OptionRows(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 2);

    m_connectionTimeout = timeoutBox(this, QStringLiteral("connectionTimeout"));
    m_responseTimeout = timeoutBox(this, QStringLiteral("responseTimeout"));
    m_agent = new QComboBox(this);
    m_agent->setObjectName(QStringLiteral("userAgent"));
    m_agent->setEditable(true);
    // The box is editable for a custom agent string, and NoInsert keeps typed text out of the list
    // of built-in agents.
    m_agent->setInsertPolicy(QComboBox::NoInsert);
    m_agent->addItems(BuiltInAgents());
    // Starts on the second built-in agent.
    m_agent->setCurrentIndex(1);
    m_agent->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_agent->setMinimumContentsLength(30);

    auto *timeouts = new QHBoxLayout;
    timeouts->addWidget(new QLabel(T("Connection Timeout (ms):"), this));
    timeouts->addWidget(m_connectionTimeout);
    timeouts->addSpacing(12);
    timeouts->addWidget(new QLabel(T("Response Timeout (ms):"), this));
    timeouts->addWidget(m_responseTimeout);
    timeouts->addSpacing(12);
    m_rate = new QSpinBox(this);
    m_rate->setObjectName(QStringLiteral("maxUrlsPerSecond"));
    // 0 is a valid value, meaning no limit as the tooltip says.
    m_rate->setRange(0, kMaxUrlsPerSecondLimit);
    m_rate->setToolTip(T("Requests started per second at most; 0 for no limit"));
    timeouts->addWidget(new QLabel(T("Max URLs per Second:"), this));
    timeouts->addWidget(m_rate);
    timeouts->addSpacing(12);
    timeouts->addWidget(new QLabel(T("User-Agent String:"), this));
    timeouts->addWidget(m_agent, 1);
    grid->addLayout(timeouts, 0, 0, 1, 2);

    m_ignoreExtensions = new QLineEdit(this);
    m_ignoreExtensions->setObjectName(QStringLiteral("ignoreExtensions"));
    grid->addWidget(new QLabel(T("Ignore Extensions:"), this), 1, 0);
    grid->addWidget(m_ignoreExtensions, 1, 1);

    m_ignoreUrls = new QPlainTextEdit(this);
    m_ignoreUrls->setObjectName(QStringLiteral("ignoreUrls"));
    // Without wrapping, each line of the box stays one line on screen.
    m_ignoreUrls->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_ignoreUrls->setMinimumHeight(40);
    auto *ignoreLabel = new QLabel(T("Ignore URLs:"), this);
    // Top alignment keeps the label level with the first line of the taller box.
    ignoreLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(ignoreLabel, 2, 0);
    grid->addWidget(m_ignoreUrls, 2, 1);
    // Extra height goes to the Ignore URLs row and extra width to the input column.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
}

} // namespace pw

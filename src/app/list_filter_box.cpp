/*
 * Builds a filter row with a text box and an optional status-class combo, and emits filterChanged
 * with the current RowFilter. Typing restarts a single-shot timer, and only its timeout emits.
 * Enter and status changes emit at once.
 */
#include "list_filter_box.h"

#include "ui_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace pw
{

namespace
{

// This is the quiet time after the last keystroke before typing filters the list.
constexpr int kSettleMs = 250;

} // namespace

ListFilterBox::ListFilterBox(bool withStatus, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("filterText"));
    m_text->setPlaceholderText(T("Filter"));
    m_text->setClearButtonEnabled(true);
    m_text->setMinimumWidth(120);
    row->addWidget(m_text, 1);
    if (withStatus) {
        m_status = new QComboBox(this);
        m_status->setObjectName(QStringLiteral("filterStatus"));
        // Each item carries its StatusClass as an int, which filter() converts back.
        m_status->addItem(T("All Status Codes"), int(StatusClass::Any));
        m_status->addItem(QStringLiteral("2xx"), int(StatusClass::Success));
        m_status->addItem(QStringLiteral("3xx"), int(StatusClass::Redirection));
        m_status->addItem(QStringLiteral("4xx"), int(StatusClass::ClientError));
        m_status->addItem(QStringLiteral("5xx"), int(StatusClass::ServerError));
        m_status->addItem(T("No Answer"), int(StatusClass::NoAnswer));
        row->addWidget(m_status);
        // A status change filters at once, without waiting for the timer.
        connect(m_status, &QComboBox::currentIndexChanged, this,
                [this] { Q_EMIT filterChanged(filter()); });
    }
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    // Each keystroke restarts the timer. Keys at 0, 100 and 200 ms therefore filter once, at 450
    // ms.
    connect(m_text, &QLineEdit::textChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_settle, &QTimer::timeout, this, [this] { Q_EMIT filterChanged(filter()); });
    // Enter filters at once.
    connect(m_text, &QLineEdit::returnPressed, this, [this] {
        m_settle.stop();
        Q_EMIT filterChanged(filter());
    });
}

RowFilter ListFilterBox::filter() const
{
    RowFilter filter;
    // Surrounding spaces are dropped, so text of only spaces filters nothing.
    filter.text = m_text->text().trimmed();
    if (m_status)
        filter.status = StatusClass(m_status->currentData().toInt());
    return filter;
}

} // namespace pw

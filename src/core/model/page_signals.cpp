/*
 * Builds the seven Indexability columns, both the header names and one page's texts, with a dash
 * wherever a value is unknown.
 */
#include "model/page_signals.h"

namespace pw
{

namespace
{

// The -1 that marks an unknown number shows as the dash, while 0 stays "0".
QString NumberText(qint64 value)
{
    return value < 0 ? NoSignalText() : QString::number(value);
}

QString OrDash(const QString &text)
{
    return text.isEmpty() ? NoSignalText() : text;
}

} // namespace

QString NoSignalText()
{
    return QStringLiteral("\u2014");
}

QStringList SignalColumnNames()
{
    return {QStringLiteral("Indexability"), QStringLiteral("Indexability_Reason"),
            QStringLiteral("Canonical"),    QStringLiteral("Response_Ms"),
            QStringLiteral("Size_Bytes"),   QStringLiteral("Inlinks"),
            QStringLiteral("Redirect_Hops")};
}

// Values must stay in the order of SignalColumnNames. An empty reason or canonical shows empty
// rather than the dash, and redirect hops are always a number.
QStringList SignalColumnValues(const PageSignalsRow *row)
{
    if (!row)
        return QStringList(SignalColumnNames().size(), NoSignalText());
    return {
        OrDash(row->indexability),         row->indexabilityReason,       row->canonical,
        NumberText(row->totalMs),          NumberText(row->bytesDecoded), NumberText(row->inlinks),
        QString::number(row->redirectHops)};
}

} // namespace pw

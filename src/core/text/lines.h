#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace pw
{

// Splits text into lines at CR, LF or a CR LF pair. A line break at the very end opens no
// further line, so "a\r\n" is one line and the empty text has none.
QStringList SplitLines(QStringView text);

// Joins lines with CR LF after every line, the last included.
QString JoinLines(const QStringList &lines);

} // namespace pw

#pragma once

#include <QString>
#include <QStringList>

namespace pw
{

// The seven built-in entries of the user-agent box, in order. The first is the default agent
// string of the HTTP client library in use.
QStringList BuiltInUserAgents();

// The agent used when the settings hold none: the second built-in entry.
QString DefaultUserAgent();

} // namespace pw

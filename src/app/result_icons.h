#pragma once

#include <QIcon>
#include <QString>

namespace pw
{

// The small images of the result lists by their role names: "html" (a page row), "check-icon"
// (2xx), "redirection" (3xx), "exclamation" (4xx and 5xx), "yellow-error" (no answer) and
// "arrow" (a summary row). Drawn once and cached; an unknown or empty name gives a null icon.
QIcon ResultIcon(const QString &name);

} // namespace pw

#include "address_opener.h"

#include "desktop.h"
#include "ui_text.h"

namespace pw
{

bool IsOpenableAddress(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

void OpenAddress(const QUrl &url, Desktop &desktop, QWidget *parent)
{
    if (IsOpenableAddress(url)) {
        desktop.openUrl(url);
        return;
    }
    desktop.message(parent, MessageIcon::Warning, T("Warning"),
                    QStringLiteral("Only http, https and mailto addresses are opened: %1")
                        .arg(url.toDisplayString()));
}

} // namespace pw

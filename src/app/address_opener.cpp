/*
 * Decides which addresses and program files may go to the desktop's opener and puts every refusal
 * or failure in a warning message. IsOpenableAddress guards OpenAddress, and OpenProgramFile
 * requires an existing file. Both then go through openOrSay, which warns, naming the address or
 * the path, when the desktop cannot open it.
 */
#include "address_opener.h"

#include "desktop.h"
#include "ui_text.h"

#include <QDir>
#include <QFileInfo>

namespace pw
{

namespace
{

void openOrSay(const QUrl &url, const QString &shown, Desktop &desktop, QWidget *parent)
{
    if (!desktop.openUrl(url))
        desktop.message(
            parent, MessageIcon::Warning, T("Warning"),
            TFormat("No program could open %s. Copy the address and open it yourself.", shown));
}

} // namespace

bool IsOpenableAddress(const QUrl &url)
{
    // An invalid URL is refused before its scheme is looked at.
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // "mailto:" alone has an empty path and is refused; "mailto:a@b" passes.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

void OpenAddress(const QUrl &url, Desktop &desktop, QWidget *parent)
{
    if (!IsOpenableAddress(url)) {
        desktop.message(parent, MessageIcon::Warning, T("Warning"),
                        QStringLiteral("Only http, https and mailto addresses are opened: %1")
                            .arg(url.toDisplayString()));
        return;
    }
    openOrSay(url, url.toDisplayString(), desktop, parent);
}

void OpenProgramFile(const QString &path, Desktop &desktop, QWidget *parent)
{
    // The message shows the path with the platform's separators, as the user would type it.
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile()) {
        desktop.message(
            parent, MessageIcon::Warning, T("Warning"),
            TFormat("%s was not found. Install the program again to restore it.", shown));
        return;
    }
    // This file: URL does not pass IsOpenableAddress; it is opened only because the file was just
    // found to exist.
    openOrSay(QUrl::fromLocalFile(path), shown, desktop, parent);
}

} // namespace pw

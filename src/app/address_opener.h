#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace pw
{

class Desktop;

// Only http, https and mailto addresses built from crawled or typed data go to the desktop's
// opener; a file:, javascript: or custom-scheme address could run a program or read local files.
bool IsOpenableAddress(const QUrl &url);

// Opens the address with the desktop, or tells the user why it is not opened.
void OpenAddress(const QUrl &url, Desktop &desktop, QWidget *parent);

} // namespace pw

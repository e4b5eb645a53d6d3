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

// Opens the address with the desktop, or tells the user why it is not opened: a scheme it does
// not hand over, or no program to open it (the message names the address, so the user can
// open it another way).
void OpenAddress(const QUrl &url, Desktop &desktop, QWidget *parent);

// Opens a file that comes with the program (the user guide) with the desktop's program for its
// type; a missing file or no program to open it is said in a message that names the file.
void OpenProgramFile(const QString &path, Desktop &desktop, QWidget *parent);

} // namespace pw

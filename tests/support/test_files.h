#pragma once

// Reading the files a test uses or writes.

#include <QByteArray>
#include <QString>

namespace pw::test
{

// The bytes of a file under tests/data; a file that cannot be read fails the test.
QByteArray FixtureBytes(const char *name);
// The bytes of a file, or "<missing>" when it cannot be read.
QByteArray FileBytes(const QString &path);
// Writes a file whole; a file that cannot be written fails the test.
void WriteFile(const QString &path, const QByteArray &bytes);

} // namespace pw::test

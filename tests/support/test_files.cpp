/*
 * Test helpers that read fixture files and write files, reporting failures through gtest
 * assertions.
 */
#include "test_files.h"

#include <QFile>
#include <gtest/gtest.h>

namespace pw::test
{

QByteArray FixtureBytes(const char *name)
{
    QFile file(QStringLiteral(PW_TEST_DATA_DIR "/") + QLatin1StringView(name));
    // EXPECT lets the test continue on failure, so readAll then returns empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // ASSERT_TRUE returns from this void function on failure, skipping the write.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    EXPECT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

} // namespace pw::test

#include "history/recent_projects.h"
#include "qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pw;

TEST(RecentProjects, NewestFirstEachOnceAtMostEightAndOnlyExistingFiles)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath("settings");
    ASSERT_TRUE(QDir().mkpath(settings));
    auto project = [&](int n) {
        const QString path = dir.filePath(QStringLiteral("p%1.db").arg(n));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    };
    EXPECT_TRUE(RecentProjects(settings).isEmpty()) << "no list yet";

    for (int n = 1; n <= 10; ++n)
        AddRecentProject(settings, project(n));
    AddRecentProject(settings, project(9)); // again: moves to the front, listed once
    QStringList expected;
    for (int n : {9, 10, 8, 7, 6, 5, 4, 3})
        expected << dir.filePath(QStringLiteral("p%1.db").arg(n));
    EXPECT_EQ(RecentProjects(settings), expected);

    // A file deleted since is no longer offered.
    QFile::remove(expected[1]);
    expected.removeAt(1);
    EXPECT_EQ(RecentProjects(settings), expected);

    // A relative name is kept as the absolute path it named.
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    AddRecentProject(settings, "p2.db");
    QDir::setCurrent(before);
    EXPECT_EQ(RecentProjects(settings).value(0), dir.filePath("p2.db"));
}

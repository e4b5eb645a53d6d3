// The folders of the core form layers: no folder includes a folder that includes it back, however
// long the way round. Read from the #include lines of the sources, so a new include that closes a
// loop fails here, naming the loop.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

namespace
{

const QString kCore = QStringLiteral(PW_SOURCE_DIR "/src/core");

using Graph = std::map<QString, std::set<QString>>;

// Folder -> the other core folders its files include.
Graph FolderIncludes()
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z_]+)/"),
                                            QRegularExpression::MultilineOption);
    Graph graph;
    QDirIterator files(kCore, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = QDir(kCore).relativeFilePath(path);
        if (!relative.contains(u'/'))
            continue; // files at the top of the core belong to no folder
        const QString folder = relative.section(u'/', 0, 0);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        graph[folder];
        auto matches = include.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext()) {
            const QString target = matches.next().captured(1);
            if (target != folder && QDir(kCore).exists(target))
                graph[folder].insert(target);
        }
    }
    return graph;
}

// A loop of folders as "a -> b -> a", or empty when there is none.
QString FindLoop(const Graph &graph)
{
    enum class Mark { None, OnPath, Done };
    std::map<QString, Mark> marks;
    std::vector<QString> path;
    QString loop;
    std::function<bool(const QString &)> visit = [&](const QString &folder) {
        marks[folder] = Mark::OnPath;
        path.push_back(folder);
        const auto edges = graph.find(folder);
        if (edges != graph.end()) {
            for (const QString &next : edges->second) {
                if (marks[next] == Mark::OnPath) {
                    auto from = std::find(path.begin(), path.end(), next);
                    for (; from != path.end(); ++from)
                        loop += *from + " -> ";
                    loop += next;
                    return true;
                }
                if (marks[next] == Mark::None && visit(next))
                    return true;
            }
        }
        path.pop_back();
        marks[folder] = Mark::Done;
        return false;
    };
    for (const auto &[folder, edges] : graph) {
        if (marks[folder] == Mark::None && visit(folder))
            return loop;
    }
    return {};
}

} // namespace

TEST(IncludeGraph, CoreFoldersIncludeEachOtherWithoutLoops)
{
    const Graph graph = FolderIncludes();
    ASSERT_GT(graph.size(), 5u) << "the core's folders were not found under "
                                << kCore.toStdString();
    EXPECT_EQ(FindLoop(graph).toStdString(), "") << "folders that include each other";
}

TEST(IncludeGraph, FindsALoopWhereThereIsOne)
{
    const Graph graph{{"a", {"b"}}, {"b", {"c"}}, {"c", {"a", "d"}}, {"d", {}}};
    EXPECT_EQ(FindLoop(graph).toStdString(), "a -> b -> c -> a");
    EXPECT_EQ(FindLoop({{"a", {"b"}}, {"b", {}}}).toStdString(), "");
}

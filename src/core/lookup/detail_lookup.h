#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace pw
{

class ProjectStore;

// What the right-hand pane of a result tab shows for its selected entry, and what the two info
// windows show, looked up in the project database.
enum class DetailKind {
    Page,        // an internal URL: its title, description, H1 and H2 lines
    LinkSources, // a link target: Source URL, Anchor Text, Follow of every occurrence
    TitlePages,  // a title: the pages that carry it
    DescriptionPages,
    H1Pages, // a heading: the pages that carry it
    H2Pages,
    H3Pages,
    H4Pages,
    AnchorTargets, // an anchor text: Link URL and Count, most frequent first
    PageLinks,     // a page (its links window): Link, Anchor Text, Type, Follow
    AnchorLinks,   // an anchor text (its window): Source URL, Link, Type, Follow, Anchor Text
};

struct PageDetails {
    QString title;
    QString description;
    QStringList h1;
    QStringList h2;
};

struct DetailRows {
    bool ok = true;
    QString error;                 // the store's error text when !ok
    PageDetails page;              // DetailKind::Page
    std::vector<QStringList> rows; // every other kind, in the columns named above
};

// Runs the look-up of that kind for key (a URL, a caption or an anchor text, matched exactly,
// so "<Not Checked Yet>" finds only itself). Rows without a page or a link are left out. Safe
// to call from any thread; the store serialises it with the crawler's writes.
DetailRows LookUpDetail(ProjectStore &store, DetailKind kind, const QString &key);

// The indexes that make these look-ups fast on a large project (link targets, anchor texts,
// headings). Created once a crawl has ended or a project is loaded, not before the crawl,
// where every insert would pay for them.
bool CreateLookupIndexes(ProjectStore &store, QString *error);

} // namespace pw

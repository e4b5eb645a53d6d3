#pragma once

#include "crawl/skip_reason.h"

#include <QHash>
#include <QString>

namespace pw
{

class ProjectStore;

// The links a crawl found and did not crawl, gathered between writes: one entry per URL and
// reason, with the page that linked there first and how many links did. Written to the
// project's NOT_CRAWLED table, where counts add up across writes.
class SkipLog
{
  public:
    void note(const QString &url, const SkipReason &reason, const QString &source);
    qsizetype pending() const { return m_pending.size(); }
    // Writes what was gathered and forgets it; false with the reason when a row failed (the
    // others are still written).
    bool flush(ProjectStore &store, QString *error);

  private:
    struct Entry {
        QString rule;
        QString source;
        qint64 count = 0;
    };
    QHash<QPair<QString, int>, Entry> m_pending;
};

} // namespace pw

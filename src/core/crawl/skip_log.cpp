#include "crawl/skip_log.h"

#include "store/project_store.h"
#include "store/signal_tables.h"

namespace pw
{

void SkipLog::note(const QString &url, const SkipReason &reason, const QString &source)
{
    Entry &entry = m_pending[{url, int(reason.kind)}];
    if (entry.count == 0) {
        entry.rule = reason.rule;
        entry.source = source;
    }
    ++entry.count;
}

bool SkipLog::flush(ProjectStore &store, QString *error)
{
    bool ok = true;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        QString failed;
        if (!store.execute(statements::AddNotCrawled,
                           {it.key().first, SkipKindName(SkipKind(it.key().second)),
                            it.value().rule, it.value().source, QString::number(it.value().count)},
                           &failed) &&
            ok) {
            ok = false;
            if (error)
                *error = failed;
        }
    }
    m_pending.clear();
    return ok;
}

} // namespace pw

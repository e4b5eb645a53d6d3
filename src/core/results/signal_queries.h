#pragma once

#include "model/page_signals.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace pw
{

class ProjectStore;

// The Indexability column texts (SignalColumnValues) of every page with signals, by URL.
bool QuerySignalColumns(ProjectStore &store, QHash<QString, QStringList> *columns, QString *error);
// Every redirect chain in the order the crawl recorded them.
bool QueryRedirectChains(ProjectStore &store, std::vector<RedirectChainRow> *chains,
                         QString *error);

} // namespace pw

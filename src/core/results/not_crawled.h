#pragma once

#include "model/not_crawled_row.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace pw
{

class ProjectStore;

// Every row, by reason, then most links first. A project without the table has none.
bool ReadNotCrawled(ProjectStore &store, std::vector<NotCrawledRow> *rows, QString *error);

// What the project knows of one URL: why it was not crawled, which pages link there, and its
// status when it was crawled after all.
struct UrlExplanation {
    std::vector<NotCrawledRow> reasons;
    QStringList linkedFrom; // distinct pages, in the order their links were found
    bool crawled = false;
    QString status; // of the PAGES row, when crawled
};
bool ExplainUrl(ProjectStore &store, const QString &url, UrlExplanation *explanation,
                QString *error);

} // namespace pw

#include "crawl/found_link.h"

#include "crawl/link_text.h"

namespace pw
{

QString FollowType::Text(QLatin1StringView followType)
{
    static const QString words[] = {DoFollow, NoFollow, Sponsored, Ugc};
    for (const QString &word : words) {
        if (word == followType)
            return word;
    }
    return followType;
}

PageHtml::PageHtml(QStringView page) : html(page), lower(SimpleLower(page)) {}

} // namespace pw

#include "translation/language_dictionary.h"

namespace pw
{

QString LanguageDictionary::translation(QStringView key, bool *found) const
{
    // A plain scan in file order, so the first of two lines for one key wins and a key may
    // even contain "}". The files hold a few hundred lines.
    const qsizetype closing = key.size() + 1;
    for (const QString &line : lines_) {
        if (line.size() <= closing || line[0] != u'{' || line[closing] != u'}')
            continue;
        if (QStringView(line).mid(1, key.size()) != key)
            continue;
        if (found)
            *found = true;
        return line.mid(closing + 1);
    }
    if (found)
        *found = false;
    return {};
}

QString LanguageDictionary::translate(const QString &key) const
{
    const QString text = translation(key);
    return text.isEmpty() ? key : text;
}

} // namespace pw

#include "fetch/text_file.h"

#include "fetch/body_text.h"

#include <QFile>

namespace pw
{

QString ReadTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    return NormaliseLineBreaks(DecodeUndeclared(bytes));
}

} // namespace pw

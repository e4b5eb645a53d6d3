/*
 * Reads a local file into a buffer of at most kFetchSizeLimit bytes and decodes it by the rules a
 * fetched body gets. ReadTextFile turns any failure into an empty text. ReadPageFile maps the
 * read's outcome onto a FetchResult shaped like a fetch's.
 */
#include "fetch/text_file.h"

#include "fetch/body_text.h"
#include "fetch/fetch_limits.h"

#include <QFile>
#include <algorithm>

namespace pw
{

namespace
{

enum class FileRead { Done, Failed, TooLarge };

FileRead ReadUpToTheLimit(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return FileRead::Failed;
    // A larger file is not read at all; one that grows meanwhile, or tells no size (as some
    // system files do), is read no further than the limit.
    if (file.size() > kFetchSizeLimit)
        return FileRead::TooLarge;
    // The first buffer is the file's size or 64 KiB, whichever is larger. A 10-byte file gets a
    // 65536-byte buffer, one read of 10 bytes, then a read of 0, and is trimmed to 10.
    bytes->resize(qsizetype(std::max<qint64>(file.size(), 1 << 16)));
    qsizetype got = 0;
    for (;;) {
        if (got == bytes->size()) {
            if (got >= kFetchSizeLimit)
                break;
            // Doubling is capped at the limit. Once a full buffer has reached the limit, the loop
            // stops reading.
            bytes->resize(qsizetype(std::min<qint64>(qint64(got) * 2, kFetchSizeLimit)));
        }
        const qint64 n = file.read(bytes->data() + got, bytes->size() - got);
        if (n < 0)
            return FileRead::Failed;
        if (n == 0)
            break;
        got += qsizetype(n);
    }
    bytes->resize(got);
    // The size is checked again after reading, so a file that grew past the limit meanwhile is
    // reported as too large.
    return file.size() > kFetchSizeLimit ? FileRead::TooLarge : FileRead::Done;
}

} // namespace

QString ReadTextFile(const QString &path)
{
    QByteArray bytes;
    if (ReadUpToTheLimit(path, &bytes) != FileRead::Done)
        return {};
    return NormaliseLineBreaks(DecodeUndeclared(bytes));
}

FetchResult ReadPageFile(const QString &path)
{
    FetchResult result;
    QByteArray bytes;
    switch (ReadUpToTheLimit(path, &bytes)) {
    case FileRead::Done:
        result.body = NormaliseLineBreaks(DecodeUndeclared(bytes));
        result.statusCode = 200;
        break;
    case FileRead::Failed:
        // An unreadable file still gets 200, with an empty body and no error message.
        result.statusCode = 200;
        break;
    case FileRead::TooLarge:
        result.statusCode = kStatusTooLarge;
        result.errorMessage = detail::SizeLimitMessage();
        break;
    }
    return result;
}

} // namespace pw

#include "results/row_order.h"

#include <algorithm>
#include <limits>

namespace pw
{

namespace
{

bool Passes(const RowFilter &filter, const RowKeys &keys)
{
    if (!filter.text.isEmpty() && !keys.text.contains(filter.text, Qt::CaseInsensitive))
        return false;
    return StatusInClass(keys.status, filter.status);
}

// The sort texts of the rows, folded to one case, end to end in one buffer: reading them in
// the order they were read from the list is sequential, and no text costs an allocation.
struct FoldedTexts {
    std::vector<char16_t> units;
    std::vector<quint32> starts{0}; // text i is units[starts[i], starts[i + 1])
    bool latin1 = true;

    void add(const QString &text)
    {
        for (QChar c : text) {
            char16_t unit = c.unicode();
            if (unit < 0x80)
                unit = (unit >= u'A' && unit <= u'Z') ? char16_t(unit + 32) : unit;
            else
                unit = c.toCaseFolded().unicode();
            latin1 = latin1 && unit <= 0xff;
            units.push_back(unit);
        }
        starts.push_back(quint32(units.size()));
    }
    const char16_t *text(qint32 i) const { return units.data() + starts[size_t(i)]; }
    qsizetype size(qint32 i) const { return starts[size_t(i) + 1] - starts[size_t(i)]; }
    qsizetype count() const { return qsizetype(starts.size()) - 1; }
};

// A row and its key's next code units at the depth being sorted, packed so that comparing the
// numbers compares the units in order: sixteen units of eight bits when every text is Latin-1
// (nearly every URL), else eight of sixteen.
struct TextItem {
    quint64 high;
    quint64 low;
    qint32 row;
    qint32 text; // index in the folded texts
};

struct DigitShape {
    int units; // per half
    int bits;
};

quint64 HalfDigit(const char16_t *chars, qsizetype size, qsizetype from, DigitShape shape)
{
    quint64 digit = 0;
    for (qsizetype i = from; i < from + shape.units; ++i)
        digit = (digit << shape.bits) | (i < size ? chars[i] : 0u);
    return digit;
}

// Sorts items by their texts from `depth` on, a digit at a time: each text is read once per
// level, where comparing whole texts reads two per comparison, which on a long list is a cache
// miss each time. Equal texts keep their rows in ascending order.
void SortTexts(TextItem *begin, TextItem *end, const FoldedTexts &texts, qsizetype depth,
               DigitShape shape, bool ascending)
{
    const qsizetype step = 2 * shape.units;
    auto same = [](const TextItem &a, const TextItem &b) {
        return a.high == b.high && a.low == b.low;
    };
    while (end - begin > 1) {
        bool longer = false;
        for (TextItem *item = begin; item != end; ++item) {
            const char16_t *text = texts.text(item->text);
            const qsizetype size = texts.size(item->text);
            item->high = HalfDigit(text, size, depth, shape);
            item->low = HalfDigit(text, size, depth + shape.units, shape);
            longer = longer || size > depth + step;
        }
        std::sort(begin, end, [ascending](const TextItem &a, const TextItem &b) {
            if (a.high != b.high)
                return ascending ? a.high < b.high : b.high < a.high;
            if (a.low != b.low)
                return ascending ? a.low < b.low : b.low < a.low;
            return a.row < b.row;
        });
        if (!longer)
            return;
        // Runs of equal digits go one level deeper; the last run loops here instead.
        TextItem *run = begin;
        while (run != end) {
            TextItem *next = run + 1;
            while (next != end && same(*next, *run))
                ++next;
            if (next == end)
                break;
            if (next - run > 1)
                SortTexts(run, next, texts, depth + step, shape, ascending);
            run = next;
        }
        begin = run;
        depth += step;
    }
}

// The length of the start that every text shares.
qsizetype CommonStart(const FoldedTexts &texts)
{
    if (texts.count() == 0)
        return 0;
    const char16_t *first = texts.text(0);
    qsizetype common = texts.size(0);
    for (qint32 i = 1; i < texts.count() && common > 0; ++i) {
        const char16_t *text = texts.text(i);
        const qsizetype most = std::min(common, texts.size(i));
        qsizetype same = 0;
        while (same < most && first[same] == text[same])
            ++same;
        common = same;
    }
    return common;
}

struct NumberItem {
    double number;
    qint32 row;
};

} // namespace

bool StatusInClass(const QString &status, StatusClass wanted)
{
    if (wanted == StatusClass::Any)
        return true;
    bool number = false;
    const int code = status.toInt(&number);
    if (!number)
        return false;
    switch (wanted) {
    case StatusClass::Any:
        return true;
    case StatusClass::Success:
        return code >= 200 && code < 300;
    case StatusClass::Redirection:
        return code >= 300 && code < 400;
    case StatusClass::ClientError:
        return code >= 400 && code < 500;
    case StatusClass::ServerError:
        return code >= 500 && code < 600;
    case StatusClass::NoAnswer:
        return code <= 0;
    }
    return false;
}

double SortNumber(const QString &text)
{
    // The cells are plain decimals ("404", "-1", "0.3"): read here, they cost a tenth of a
    // general parse, which matters a million times over. Anything else takes the general way.
    const QChar *c = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    const bool negative = size > 0 && c[0] == u'-';
    i += negative ? 1 : 0;
    double value = 0;
    double scale = 0;
    bool digits = false;
    for (; i < size; ++i) {
        const char16_t u = c[i].unicode();
        if (u >= u'0' && u <= u'9') {
            digits = true;
            value = value * 10 + (u - u'0');
            scale *= 10;
        } else if (u == u'.' && scale == 0) {
            scale = 1;
        } else {
            break;
        }
    }
    if (i == size && digits)
        return (negative ? -value : value) / (scale > 0 ? scale : 1);
    bool number = false;
    const double parsed = text.toDouble(&number);
    return number ? parsed : std::numeric_limits<double>::infinity();
}

std::vector<qint32> ComputeRowOrder(const RowKeySource &rows, const RowOrderSpec &spec,
                                    qsizetype limit, const std::atomic<bool> *cancel)
{
    const qsizetype last = std::min(limit, rows.size());
    if (spec.sortColumn < 0)
        return FilteredRows(rows, spec.filter, 0, last);

    const bool numeric = rows.numericColumn(spec.sortColumn);
    const bool ascending = spec.order == Qt::AscendingOrder;
    std::vector<qint32> order;
    if (numeric) {
        std::vector<NumberItem> items;
        items.reserve(size_t(std::max<qsizetype>(last, 0)));
        rows.read(0, last, spec.sortColumn, [&](qsizetype row, const RowKeys &keys) {
            if (Passes(spec.filter, keys))
                items.push_back({keys.sortNumber, qint32(row)});
        });
        if (cancel && cancel->load())
            return {};
        std::sort(items.begin(), items.end(),
                  [ascending](const NumberItem &a, const NumberItem &b) {
                      if (a.number != b.number)
                          return ascending ? a.number < b.number : b.number < a.number;
                      return a.row < b.row;
                  });
        order.reserve(items.size());
        for (const NumberItem &item : items)
            order.push_back(item.row);
        return order;
    }

    std::vector<TextItem> items;
    FoldedTexts texts;
    items.reserve(size_t(std::max<qsizetype>(last, 0)));
    rows.read(0, last, spec.sortColumn, [&](qsizetype row, const RowKeys &keys) {
        if (!Passes(spec.filter, keys))
            return;
        items.push_back({0, 0, qint32(row), qint32(texts.count())});
        texts.add(keys.sortText);
    });
    if (cancel && cancel->load())
        return {};
    const DigitShape shape = texts.latin1 ? DigitShape{8, 8} : DigitShape{4, 16};
    SortTexts(items.data(), items.data() + items.size(), texts, CommonStart(texts), shape,
              ascending);
    order.reserve(items.size());
    for (const TextItem &item : items)
        order.push_back(item.row);
    return order;
}

std::vector<qint32> FilteredRows(const RowKeySource &rows, const RowFilter &filter, qsizetype first,
                                 qsizetype last)
{
    std::vector<qint32> kept;
    if (!filter.active()) {
        last = std::min(last, rows.size());
        for (qsizetype row = std::max<qsizetype>(first, 0); row < last; ++row)
            kept.push_back(qint32(row));
        return kept;
    }
    rows.read(first, last, -1, [&](qsizetype row, const RowKeys &keys) {
        if (Passes(filter, keys))
            kept.push_back(qint32(row));
    });
    return kept;
}

} // namespace pw

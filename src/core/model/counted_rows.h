#pragma once

#include "model/number_texts.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace pw
{

// Values appended and never changed or moved afterwards, in chunks: a copy of the chunk list
// reads the values it saw while the owner goes on appending on another thread, and growing
// never copies the values already stored.
template <typename T> class AppendOnlyChunks
{
  public:
    static constexpr size_t kChunk = 16384;
    using Chunk = std::shared_ptr<T[]>;

    size_t size() const { return m_size; }
    void push_back(T value)
    {
        if (m_size % kChunk == 0)
            m_chunks.push_back(Chunk(new T[kChunk]()));
        m_chunks.back()[m_size % kChunk] = std::move(value);
        ++m_size;
    }
    const T &operator[](size_t at) const { return m_chunks[at / kChunk][at % kChunk]; }
    // The chunks as they stand, for a reader of the first size() values.
    std::vector<std::shared_ptr<const T[]>> chunks() const
    {
        return {m_chunks.begin(), m_chunks.end()};
    }

  private:
    std::vector<Chunk> m_chunks;
    size_t m_size = 0;
};

// Texts as UTF-8 bytes, one after the other in blocks that never move: a million titles cost
// their bytes and twelve more each, instead of a string allocation each. Append-only like
// AppendOnlyChunks, and read the same way from a frozen copy.
class PackedTexts
{
  public:
    struct Place {
        quint32 block = 0;
        quint32 offset = 0;
        quint32 size = 0;
    };
    // What a reader of the texts appended so far holds.
    struct Frozen {
        std::vector<std::shared_ptr<const char[]>> blocks;
        std::vector<std::shared_ptr<const Place[]>> places;
        QByteArrayView at(size_t id) const
        {
            const Place &place =
                places[id / AppendOnlyChunks<Place>::kChunk][id % AppendOnlyChunks<Place>::kChunk];
            return {blocks[place.block].get() + place.offset, qsizetype(place.size)};
        }
    };

    size_t size() const { return m_places.size(); }
    // Appends a copy of the bytes; they stay where they are until this is destroyed.
    void append(QByteArrayView bytes)
    {
        const auto size = size_t(bytes.size());
        if (m_blocks.empty() || m_used + size > m_capacity) {
            // Blocks grow from a few kilobytes, so that small lists stay small.
            m_capacity = std::max(size, std::min<size_t>(kLargestBlock, m_capacity * 2 + 4096));
            m_blocks.push_back(std::shared_ptr<char[]>(new char[m_capacity]));
            m_used = 0;
        }
        char *at = m_blocks.back().get() + m_used;
        if (size)
            std::memcpy(at, bytes.data(), size);
        m_places.push_back({quint32(m_blocks.size() - 1), quint32(m_used), quint32(size)});
        m_used += size;
    }
    QByteArrayView at(size_t id) const
    {
        const Place &place = m_places[id];
        return {m_blocks[place.block].get() + place.offset, qsizetype(place.size)};
    }
    Frozen frozen() const { return {{m_blocks.begin(), m_blocks.end()}, m_places.chunks()}; }

  private:
    static constexpr size_t kLargestBlock = size_t(1) << 20;
    std::vector<std::shared_ptr<char[]>> m_blocks;
    size_t m_used = 0;
    size_t m_capacity = 0;
    AppendOnlyChunks<Place> m_places;
};

// The groups of a grouped list in order, with their counts: made whole by the counter when the
// order changes and shared, never copied, by every list handed out until the next change.
struct CountedOrder {
    std::vector<qint32> ids;    // groups in list order
    std::vector<qint32> counts; // by place in the list
};

// A grouped list as a counter left it at one moment: its groups in order with their counts,
// reading the texts from the counter's blocks. Immutable once made, so any thread may read it
// while the counter goes on; a copy costs a pointer, and a new one costs a few pointers
// instead of a copy of every text.
struct CountedRows {
    PackedTexts::Frozen texts;
    std::vector<std::shared_ptr<const quint32[]>> extras; // index in extraTexts, by group
    std::vector<QString> extraTexts;
    std::shared_ptr<const CountedOrder> order = std::make_shared<const CountedOrder>();
    qint32 nullId = -1; // the group of the NULL text, if any

    size_t size() const { return order->ids.size(); }
    QString text(size_t row) const { return QString::fromUtf8(texts.at(size_t(order->ids[row]))); }
    bool isNull(size_t row) const { return order->ids[row] == nullId; }
    QString extra(size_t row) const
    {
        if (extras.empty())
            return {};
        const auto id = size_t(order->ids[row]);
        return extraTexts[extras[id / AppendOnlyChunks<quint32>::kChunk]
                                [id % AppendOnlyChunks<quint32>::kChunk]];
    }
    QString countText(size_t row) const { return DecimalText(order->counts[row]); }
};

} // namespace pw

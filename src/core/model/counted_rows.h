#pragma once

#include "model/number_texts.h"

#include <QString>
#include <QtGlobal>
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
    T &operator[](size_t at) { return m_chunks[at / kChunk][at % kChunk]; }
    const T *address(size_t at) const { return &m_chunks[at / kChunk][at % kChunk]; }
    // The chunks as they stand, for a reader of the first size() values.
    std::vector<std::shared_ptr<const T[]>> chunks() const
    {
        return {m_chunks.begin(), m_chunks.end()};
    }

  private:
    std::vector<Chunk> m_chunks;
    size_t m_size = 0;
};

// A grouped list as a counter left it at one moment: its groups in order with their counts,
// reading the texts from the counter's chunks. Immutable once made, so any thread may read it
// while the counter goes on; a copy costs a pointer, and a new one costs a few bytes a group
// instead of a copy of every text.
struct CountedRows {
    std::vector<std::shared_ptr<const QString[]>> texts;
    std::vector<std::shared_ptr<const quint32[]>> extras; // index in extraTexts, by group
    std::vector<QString> extraTexts;
    std::vector<qint32> ids;    // groups in list order
    std::vector<qint32> counts; // by place in the list
    qint32 nullId = -1;         // the group of the NULL text, if any

    size_t size() const { return ids.size(); }
    const QString &text(size_t row) const
    {
        const auto id = size_t(ids[row]);
        return texts[id / AppendOnlyChunks<QString>::kChunk]
                    [id % AppendOnlyChunks<QString>::kChunk];
    }
    bool isNull(size_t row) const { return ids[row] == nullId; }
    QString extra(size_t row) const
    {
        if (extras.empty())
            return {};
        const auto id = size_t(ids[row]);
        return extraTexts[extras[id / AppendOnlyChunks<quint32>::kChunk]
                                [id % AppendOnlyChunks<quint32>::kChunk]];
    }
    QString countText(size_t row) const { return DecimalText(counts[row]); }
};

} // namespace pw

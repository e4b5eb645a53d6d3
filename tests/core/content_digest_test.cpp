/*
 * These tests check ContentDigest, a value that holds a content hash's text. They check that it
 * gives back the text it was given, and that it compares and hashes the same way that text does.
 * They also check that it owns its text through copies, moves and assignments. A replacement
 * global operator new counts every heap allocation in the program. Tests read that counter before
 * and after building a digest, to show which inputs are stored with no allocation. Per the case
 * table, those are 40-digit hex in all upper or all lower case, and the empty text. Other inputs
 * are expected to allocate.
 */
#include "crawl/page_fields.h"
#include "model/content_digest.h"

#include <QHash>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

using namespace pw;

// Every operator new of the program is counted, so a test can show that a value was kept
// without a heap allocation.
namespace
{
// Every operator new in the program increments this counter. Tests only compare two readings, so
// its absolute value never matters.
std::atomic<long> g_allocations{0};
} // namespace

void *operator new(std::size_t size)
{
    ++g_allocations;
    // malloc(0) may return null, so a zero size asks for one byte. A null result then always means
    // failure, which throws the way the standard operator new does.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// All memory here comes from malloc, so both delete forms release it with free. The sized form
// ignores the size.
void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{

// Forty upper-case hex digits; the packed cases and the wrong-length cases are built from this
// value.
const QString kUpper = QStringLiteral("DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");

struct Case {
    const char *name;
    QString text;
    bool packed; // kept without a heap allocation
};

// A function-local static, built once on the first call and shared by the first two tests. The
// five packed cases come first.
const std::vector<Case> &cases()
{
    static const std::vector<Case> list = {
        {"upper-case hash", kUpper, true},
        {"lower-case hash", kUpper.toLower(), true},
        {"hash one digit apart", QStringLiteral("DA39A3EE5E6B4B0D3255BFEF95601890AFD80708"), true},
        {"hash of digits only", QStringLiteral("0123456789012345678901234567890123456789"), true},
        {"empty", QString(), true},
        {"mixed case", QStringLiteral("Da39a3ee5e6b4b0d3255bfef95601890afd80709"), false},
        {"39 digits", kUpper.left(39), false},
        {"41 digits", kUpper + u'0', false},
        {"40 characters, not hex", QStringLiteral("DA39A3EE5E6B4B0D3255BFEF95601890AFD8070G"),
         false},
        {"40 characters, not Latin", QString(40, QChar(0x0661)), false},
        {"short text", QStringLiteral("AB"), false},
    };
    return list;
}

} // namespace

TEST(ContentDigest, KeepsTheTextItWasGiven)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        // The reading is taken after c.text already exists and after SCOPED_TRACE. The EXPECTs
        // come after the second reading. So only the construction, copy and comparison are
        // counted.
        const long before = g_allocations.load();
        const ContentDigest digest(c.text);
        const ContentDigest copy = digest;
        const bool same = copy == digest;
        const long allocations = g_allocations.load() - before;
        EXPECT_TRUE(same);
        // Packed means exactly zero allocations. For example, "39 digits" must allocate at least
        // once.
        EXPECT_EQ(allocations == 0, c.packed) << allocations << " allocations";
        EXPECT_EQ(digest.toString(), c.text);
        EXPECT_EQ(copy.toString(), c.text);
        EXPECT_EQ(digest.isEmpty(), c.text.isEmpty());
    }
    // A null input gives back a null string, not merely an empty one.
    EXPECT_TRUE(ContentDigest(QString()).toString().isNull());
    // Empty text, null text and a default-constructed digest all compare equal.
    EXPECT_TRUE(ContentDigest(QStringLiteral("")) == ContentDigest());
}

TEST(ContentDigest, ComparesAndHashesAsItsText)
{
    for (const Case &a : cases()) {
        for (const Case &b : cases()) {
            SCOPED_TRACE(std::string(a.name) + " / " + b.name);
            // Made apart from the other, so equal values never share a text.
            const ContentDigest da(QString(a.text.constData(), a.text.size()));
            const ContentDigest db(QString(b.text.constData(), b.text.size()));
            // 11 × 11 = 121 pairs. Upper- and lower-case versions of the same hash are both
            // packed, yet must compare unequal, so packing keeps the case.
            EXPECT_EQ(da == db, a.text == b.text);
            EXPECT_EQ(da != db, a.text != b.text);
            if (a.text == b.text) {
                // Equal digests must hash alike under the same seed. Unequal pairs are not
                // checked, since hash collisions are allowed.
                EXPECT_EQ(qHash(da, 7), qHash(db, 7));
            }
        }
    }
}

TEST(ContentDigest, HashOfTheCrawlIsKeptWithoutAllocating)
{
    // The crawl's own hashes are the common case: they must take the packed form.
    const QString hash = ContentHash(u"Same readable text");
    // ContentHash runs before this reading, so only the digest's own construction is counted.
    const long before = g_allocations.load();
    const ContentDigest digest(hash);
    const long allocations = g_allocations.load() - before;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(digest.toString(), hash);
}

TEST(ContentDigest, CopiesAndAssignmentsOwnTheirText)
{
    ContentDigest kept(QStringLiteral("edited by hand"));
    {
        const ContentDigest other(QStringLiteral("another text"));
        // other is destroyed when the block ends. kept must still read "another text" afterwards,
        // so assignment copies the text rather than referring to other.
        kept = other;
    }
    EXPECT_EQ(kept.toString(), QStringLiteral("another text"));

    // Move out of kept, then assign a packed value to the moved-from kept at the next step. That
    // assignment must work.
    ContentDigest moved = std::move(kept);
    EXPECT_EQ(moved.toString(), QStringLiteral("another text"));
    kept = ContentDigest(kUpper);
    EXPECT_EQ(kept.toString(), kUpper);
    // Overwrites a digest holding an unpacked text with a packed one.
    moved = kept;
    EXPECT_TRUE(moved == kept);

    QHash<ContentDigest, int> counts;
    for (const QString &text :
         {kUpper, QStringLiteral("x"), kUpper.toLower(), kUpper, QStringLiteral("x")})
        ++counts[ContentDigest(text)];
    // Five inserts give three keys: kUpper twice, "x" twice, and the lower-case hash once as its
    // own key.
    EXPECT_EQ(counts.size(), 3);
    EXPECT_EQ(counts.value(ContentDigest(kUpper)), 2);
    EXPECT_EQ(counts.value(ContentDigest(QStringLiteral("x"))), 2);
}

// Where each byte of a book's text comes from, kept in codes of a byte or so: every origin
// comes back as it went in, read at any index or copied as a range, whatever step led to it.

#include "source/name_table.h"
#include "source/origin_trail.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tessel {
namespace {

// The steps from one origin to the next, each of a kind of code: on along the line, back along
// it (a link's marker after its label), the next line, lines skipped or gone back to, columns
// past a code's reach.
std::vector<Origin> walk(uint32_t seed, size_t count) {
    std::mt19937 random(seed);
    std::vector<Origin> origins;
    Origin at{1, 1};
    for (size_t k = 0; k < count; ++k) {
        switch (random() % 8) {
        case 0:
            at.column += random() % 96; // 0..95 on, one code
            break;
        case 1:
            at.column = at.column > 40 ? at.column - 1 - random() % 32 : at.column + 200;
            break;
        case 2:
            at = {at.line + 1, 1 + static_cast<uint32_t>(random() % 127)};
            break;
        case 3:
            at = {at.line + 2 + static_cast<uint32_t>(random() % 5000), 1};
            break;
        case 4:
            at = {at.line > 3 ? at.line - 1 - static_cast<uint32_t>(random() % 3) : at.line, 7};
            break;
        case 5:
            at.column += 96 + random() % 100000;
            break;
        case 6:
            at = {at.line + 1, 128 + static_cast<uint32_t>(random() % 1000)};
            break;
        default:
            at.column = 1;
            break;
        }
        origins.push_back(at);
    }
    return origins;
}

void expect_same(const OriginTrail& trail, const std::vector<Origin>& origins, size_t from,
                 const char* what) {
    ASSERT_EQ(trail.size(), origins.size() - from) << what;
    for (size_t k = from; k < origins.size(); ++k) {
        EXPECT_EQ(trail[k - from].line, origins[k].line) << what << " at " << k;
        EXPECT_EQ(trail[k - from].column, origins[k].column) << what << " at " << k;
    }
}

TEST(OriginTrail, EveryOriginComesBackAtItsIndex) {
    for (const size_t count : {size_t{1}, size_t{63}, size_t{64}, size_t{65}, size_t{5000}}) {
        const std::vector<Origin> origins = walk(static_cast<uint32_t>(count), count);
        OriginTrail trail;
        for (const Origin origin : origins) {
            trail.push_back(origin);
        }
        expect_same(trail, origins, 0, "pushed");
        // Ranges copied from any index, across the places where reading may start.
        for (const size_t from : {size_t{0}, size_t{1}, size_t{63}, size_t{64}, count / 2}) {
            if (from >= count) {
                continue;
            }
            OriginTrail copy;
            copy.append(trail, from, count);
            expect_same(copy, origins, from, "appended");
        }
        OriginTrail read;
        OriginTrail::Reader reader(trail, 0);
        for (size_t k = 0; k < count; ++k) {
            read.push_back(reader.next());
        }
        expect_same(read, origins, 0, "read in order");
    }
}

TEST(NameTable, EachNameHasOneNumberInTheOrderAdded) {
    NameTable names;
    std::vector<std::string> added;
    for (int k = 0; k < 3000; ++k) {
        added.push_back("a" + std::to_string(k * 7919 % 3001));
        EXPECT_EQ(names.add(added.back()), static_cast<uint32_t>(k));
    }
    EXPECT_EQ(names.add("a0"), 0U) << "a name added again keeps its number";
    EXPECT_EQ(names.size(), added.size());
    for (size_t k = 0; k < added.size(); ++k) {
        EXPECT_EQ(names.name(static_cast<uint32_t>(k)), added[k]);
        EXPECT_EQ(names.find(added[k]), static_cast<uint32_t>(k));
    }
    EXPECT_FALSE(names.find("a3001"));
    EXPECT_FALSE(NameTable().find("a"));
}

} // namespace
} // namespace tessel

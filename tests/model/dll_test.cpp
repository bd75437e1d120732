#include "model/dll.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

using corvane::DLL;
using corvane::test::Fill;
using corvane::test::ToVector;

TEST(DLL, InsertAtFrontMiddleAndEnd) {
    DLL<int> list;
    list.Insert(0, 2); // empty list: becomes position 1
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.Get(1), 2);
    list.Insert(list.count(), 4); // append
    list.Insert(0, 1);            // front
    list.Insert(2, 3);            // after position 2
    EXPECT_EQ(ToVector(list), (std::vector<int>{1, 2, 3, 4}));
}

TEST(DLL, InsertingAtFrontReversesOrder) {
    DLL<int> list;
    for (int i = 1; i <= 5; ++i)
        list.Insert(0, i);
    EXPECT_EQ(ToVector(list), (std::vector<int>{5, 4, 3, 2, 1}));
}

TEST(DLL, RemoveShiftsFollowingPositionsDown) {
    struct Row {
        int position;
        std::vector<int> after;
    };
    const Row rows[] = {
        {1, {20, 30, 40, 50}},
        {3, {10, 20, 40, 50}},
        {5, {10, 20, 30, 40}},
    };
    for (const Row& r : rows) {
        DLL<int> list;
        Fill(list, {10, 20, 30, 40, 50});
        list.Get(4); // leave the cursor somewhere else first
        list.Remove(r.position);
        EXPECT_EQ(ToVector(list), r.after) << "removing " << r.position;
        EXPECT_EQ(list.count(), 4);
    }
}

TEST(DLL, RemovingFromHighestToLowestKeepsPositionsValid) {
    DLL<int> list;
    Fill(list, {1, 2, 3, 4, 5, 6});
    for (int p : {5, 2})
        list.Remove(p);
    EXPECT_EQ(ToVector(list), (std::vector<int>{1, 3, 4, 6}));
}

TEST(DLL, GetReturnsACopyUntilReplaced) {
    struct Item {
        int value;
    };
    DLL<Item> list;
    list.Insert(0, Item{1});
    Item copy = list.Get(1);
    copy.value = 99;
    EXPECT_EQ(list.Get(1).value, 1);
    list.Replace(1, copy);
    EXPECT_EQ(list.Get(1).value, 99);
}

TEST(DLL, SequentialWalksCostOneStepPerElement) {
    DLL<int> list;
    const int n = 10000;
    for (int i = 0; i < n; ++i)
        list.Insert(list.count(), i);
    std::uint64_t before = list.walkSteps();
    long long sum = 0;
    for (int p = 1; p <= n; ++p)
        sum += list.Get(p);
    for (int p = n; p >= 1; --p)
        sum += list.Get(p);
    EXPECT_EQ(sum, 2LL * n * (n - 1) / 2);
    EXPECT_LE(list.walkSteps() - before, 2u * n + 2);
}

TEST(DLL, AlternatingEndsNeverWalkTheList) {
    DLL<int> list;
    const int n = 100000;
    for (int i = 0; i < n; ++i)
        list.Insert(list.count(), i);
    std::uint64_t before = list.walkSteps();
    for (int round = 0; round < 1000; ++round) {
        EXPECT_EQ(list.Get(1), 0);
        EXPECT_EQ(list.Get(n), n - 1);
        EXPECT_EQ(list.Get(2), 1);
        EXPECT_EQ(list.Get(n - 1), n - 2);
    }
    // Each of those seeks is a step or two from the head, the cursor or the tail.
    EXPECT_LE(list.walkSteps() - before, 4000u * 2);
}

TEST(DLL, SeekTakesTheNearestStart) {
    DLL<int> list;
    for (int i = 1; i <= 100; ++i)
        list.Insert(list.count(), i);
    struct Row {
        int from, to;
        std::uint64_t steps;
    };
    const Row rows[] = {
        {50, 10, 10}, // from the head
        {50, 45, 5},  // back from the cursor
        {50, 60, 10}, // on from the cursor
        {50, 95, 5},  // back from the last element
        {20, 10, 10}, // a tie between head and cursor goes to the head
    };
    for (const Row& r : rows) {
        list.Seek(r.from);
        std::uint64_t before = list.walkSteps();
        list.Seek(r.to);
        EXPECT_EQ(list.walkSteps() - before, r.steps) << r.from << " -> " << r.to;
        EXPECT_EQ(list.Get(r.to), r.to);
    }
}

TEST(DLL, ClearAndDestroyFreeEveryNode) {
    // Leaks would be reported by the sanitizer build.
    auto* list = new DLL<std::string>;
    for (int i = 0; i < 1000; ++i)
        list->Insert(i % 2 ? list->count() : 0, std::string(100, 'x'));
    list->Remove(500);
    EXPECT_EQ(list->count(), 999);
    delete list;

    DLL<int> other;
    Fill(other, {1, 2, 3});
    other.clear();
    EXPECT_EQ(other.count(), 0);
    other.Insert(0, 7);
    EXPECT_EQ(other.Get(1), 7);
}

TEST(DLL, ReorderRelinksTheNodesWithoutMovingTheElements) {
    DLL<int> list;
    for (int i = 1; i <= 6; ++i)
        list.Insert(list.count(), i);
    std::vector<const int*> where;
    list.forEach([&](const int& element) { where.push_back(&element); });
    list.Seek(4); // a cursor left inside the list must not survive the relinking
    list.Reorder({5, 0, 3, 1, 4, 2});
    EXPECT_EQ(ToVector(list), (std::vector<int>{6, 1, 4, 2, 5, 3}));
    std::vector<const int*> after;
    list.forEach([&](const int& element) { after.push_back(&element); });
    EXPECT_EQ(after, (std::vector<const int*>{where[5], where[0], where[3], where[1], where[4],
                                              where[2]}));
    EXPECT_EQ(list.Get(3), 4);
    EXPECT_EQ(list.Get(6), 3);
    std::vector<int> backwards;
    for (std::int32_t p = list.count(); p >= 1; --p)
        backwards.push_back(list.Get(p));
    EXPECT_EQ(backwards, (std::vector<int>{3, 5, 2, 4, 1, 6}));
    list.Insert(list.count(), 7);
    list.Remove(1);
    EXPECT_EQ(ToVector(list), (std::vector<int>{1, 4, 2, 5, 3, 7}));
}

// The log of the last edits says what took the list from an earlier change number to now, so
// that a view of the list can follow a small change; it says nothing once it cannot be sure.
TEST(DLL, EditsSinceAChangeNumber) {
    using Edit = DLL<int>::Edit;
    using Kind = Edit::Kind;
    DLL<int> list;
    Fill(list, {10, 20, 30});
    const std::uint64_t from = list.changes();
    list.Replace(2, 21);
    list.Insert(0, 5);
    list.Remove(4);
    list.Reorder({2, 1, 0});
    std::vector<Edit> edits;
    ASSERT_TRUE(list.editsSince(from, edits));
    ASSERT_EQ(edits.size(), 4u);
    EXPECT_EQ(edits[0].kind, Kind::Replaced);
    EXPECT_EQ(edits[0].position, 2);
    EXPECT_EQ(edits[0].before, 20);
    EXPECT_EQ(edits[0].after, 21);
    EXPECT_EQ(edits[1].kind, Kind::Inserted);
    EXPECT_EQ(edits[1].position, 1);
    EXPECT_EQ(edits[1].after, 5);
    EXPECT_EQ(edits[2].kind, Kind::Removed);
    EXPECT_EQ(edits[2].position, 4);
    EXPECT_EQ(edits[2].before, 30);
    EXPECT_EQ(edits[3].kind, Kind::Relinked);
    ASSERT_TRUE(list.editsSince(list.changes(), edits));
    EXPECT_TRUE(edits.empty());

    // Past what the log keeps: many single edits, a change in place, a clear.
    const std::uint64_t before = list.changes();
    for (int i = 0; i < 100; ++i)
        list.Replace(1, i);
    EXPECT_FALSE(list.editsSince(before, edits));
    ASSERT_TRUE(list.editsSince(list.changes() - 3, edits));
    EXPECT_EQ(edits.size(), 3u);
    EXPECT_EQ(edits[2].after, 99);
    const std::uint64_t inPlace = list.changes();
    list.forEachMutable([](int& x) { ++x; });
    EXPECT_FALSE(list.editsSince(inPlace, edits));
    list.Replace(1, 7);
    ASSERT_TRUE(list.editsSince(list.changes() - 1, edits));
    EXPECT_EQ(edits[0].before, 100);
    const std::uint64_t cleared = list.changes();
    list.clear();
    EXPECT_FALSE(list.editsSince(cleared, edits));
    EXPECT_TRUE(list.editsSince(list.changes(), edits));
}

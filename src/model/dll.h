#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace corvane {

// Doubly linked list with 1-based positions and a cached cursor. Callers walk it by position;
// a loop over 1..count() (or count()..1) costs one step per element because the cursor stays
// where the last operation left it. Position 0 names the head and is valid only for Insert
// and Seek. No operation checks its position: that is the caller's job.
template <typename T> class DLL {
    struct Node {
        Node* prev = nullptr;
        T element{};
        Node* next = nullptr;
    };

public:
    DLL() {
        m_head = new Node;
        m_tail = new Node;
        m_head->next = m_tail;
        m_tail->prev = m_head;
        m_cursor = m_head;
    }
    ~DLL() {
        clear();
        delete m_head;
        delete m_tail;
    }
    DLL(const DLL&) = delete;
    DLL& operator=(const DLL&) = delete;

    std::int32_t count() const { return m_count; }

    T Get(std::int32_t position) {
        Seek(position);
        return m_cursor->element;
    }

    void Replace(std::int32_t position, const T& element) {
        Seek(position);
        m_cursor->element = element;
    }

    // Inserts after the element at position: 0 puts it first, count() appends.
    void Insert(std::int32_t position, const T& element) {
        Seek(position);
        Node* node = allocate();
        node->prev = m_cursor;
        node->element = element;
        node->next = m_cursor->next;
        m_cursor->next->prev = node;
        m_cursor->next = node;
        ++m_count;
    }

    void Remove(std::int32_t position) {
        Seek(position);
        Node* node = m_cursor;
        m_cursor = node->prev;
        node->prev->next = node->next;
        node->next->prev = node->prev;
        release(node);
        --m_count;
        --m_cursorPosition;
    }

    // Walks from the nearest of head, cursor and last element.
    void Seek(std::int32_t p) {
        const std::int32_t c = m_cursorPosition;
        const std::int32_t n = m_count;
        if (p == 0) {
            m_cursor = m_head;
        } else if (p == c) {
            // already there
        } else if (p == n) {
            m_cursor = m_tail->prev;
        } else if (c - p > 0 && p <= c - p) {
            m_cursor = m_head;
            walkForward(p);
        } else if (c - p > 0) {
            walkBackward(c - p);
        } else if (p - c > 0 && p - c < n - p) {
            walkForward(p - c);
        } else {
            m_cursor = m_tail->prev;
            walkBackward(n - p);
        }
        m_cursorPosition = p;
    }

    // Removes every element and gives their memory back.
    void clear() {
        while (m_count > 0)
            Remove(m_count);
        m_blocks.clear();
        m_free = nullptr;
        m_blockSize = m_blockUsed = 0;
    }

    // Reorders the elements without copying them: makeKey(element) is called once per element
    // (the element stays where it is while this runs, so a key may point at it), then the
    // nodes are relinked in the stable order that compare (negative, 0 or positive, like
    // strcmp) gives their keys.
    template <typename MakeKey, typename Compare> void SortBy(MakeKey makeKey, Compare compare) {
        using Key = decltype(makeKey(std::declval<const T&>()));
        std::vector<std::pair<Key, Node*>> order;
        order.reserve(static_cast<std::size_t>(m_count));
        for (Node* node = m_head->next; node != m_tail; node = node->next)
            order.emplace_back(makeKey(node->element), node);

        // A list read from a file comes back in exactly reverse order: turn it round instead of
        // sorting it, and put runs of equal elements back in their first order, as a stable
        // sort would leave them.
        bool descending = true, ties = false;
        for (std::size_t i = 1; i < order.size() && descending; ++i) {
            int c = compare(order[i - 1].first, order[i].first);
            descending = c >= 0;
            ties = ties || c == 0;
        }
        auto before = [&](const auto& a, const auto& b) { return compare(a.first, b.first) < 0; };
        if (descending) {
            std::reverse(order.begin(), order.end());
            for (auto run = order.begin(); ties && run != order.end();) {
                auto end = std::next(run);
                while (end != order.end() && !before(*run, *end))
                    ++end;
                std::reverse(run, end);
                run = end;
            }
        } else if (!std::is_sorted(order.begin(), order.end(), before)) {
            std::stable_sort(order.begin(), order.end(), before);
        }
        Node* previous = m_head;
        for (auto& item : order) {
            previous->next = item.second;
            item.second->prev = previous;
            previous = item.second;
        }
        previous->next = m_tail;
        m_tail->prev = previous;
        m_cursor = m_head;
        m_cursorPosition = 0;
    }

    // Node hops made by Seek since construction; lets tests see that walks stay short.
    std::uint64_t walkSteps() const { return m_steps; }

private:
    // Nodes come from blocks that grow with the list, and removed ones wait in a free list for
    // the next insert: one allocation per block instead of one per element. The blocks go
    // with the list.
    Node* allocate() {
        if (m_free) {
            Node* node = m_free;
            m_free = node->next;
            return node;
        }
        if (m_blockUsed == m_blockSize) {
            // Blocks stay small enough for the heap to hand out again warm, rather than as
            // fresh pages of their own.
            constexpr std::size_t largest = std::max<std::size_t>(16, (64 * 1024) / sizeof(Node));
            m_blockSize = m_blocks.empty() ? 16 : std::min(m_blockSize * 2, largest);
            m_blocks.push_back(std::make_unique<Node[]>(m_blockSize));
            m_blockUsed = 0;
        }
        return &m_blocks.back()[m_blockUsed++];
    }
    void release(Node* node) {
        node->next = m_free;
        m_free = node;
    }

    void walkForward(std::int32_t steps) {
        for (std::int32_t i = 0; i < steps; ++i)
            m_cursor = m_cursor->next;
        m_steps += static_cast<std::uint64_t>(steps);
    }
    void walkBackward(std::int32_t steps) {
        for (std::int32_t i = 0; i < steps; ++i)
            m_cursor = m_cursor->prev;
        m_steps += static_cast<std::uint64_t>(steps);
    }

    Node* m_cursor = nullptr;
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    std::int32_t m_count = 0;
    std::int32_t m_cursorPosition = 0;
    std::uint64_t m_steps = 0;
    std::vector<std::unique_ptr<Node[]>> m_blocks;
    std::size_t m_blockSize = 0;
    std::size_t m_blockUsed = 0;
    Node* m_free = nullptr;
};

} // namespace corvane

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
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

    // Whole-list walks that read the elements where they are, first to last, without copying
    // them or moving the cursor.
    template <typename Visit> void forEach(Visit visit) const {
        for (const Node* node = m_head->next; node != m_tail; node = node->next)
            visit(node->element);
    }
    // The same for changing elements in place (what Replace does, without the copies).
    template <typename Visit> void forEachMutable(Visit visit) {
        for (Node* node = m_head->next; node != m_tail; node = node->next)
            visit(node->element);
    }

    class const_iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = const T&;
        using pointer = const T*;
        using iterator_category = std::bidirectional_iterator_tag;
        const_iterator() = default;
        reference operator*() const { return m_node->element; }
        pointer operator->() const { return &m_node->element; }
        const_iterator& operator++() {
            m_node = m_node->next;
            return *this;
        }
        const_iterator& operator--() {
            m_node = m_node->prev;
            return *this;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        friend class DLL;
        explicit const_iterator(const Node* node) : m_node(node) {}
        const Node* m_node = nullptr;
    };
    const_iterator begin() const { return const_iterator(m_head->next); }
    const_iterator end() const { return const_iterator(m_tail); }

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

    // Reorders the elements by their keys: makeKey(element) is called once per element (the
    // element stays where it is until the keys are compared, so a key may point at it), then
    // the nodes are relinked, without moving the elements, in the stable order that compare
    // (negative, 0 or positive, like strcmp) gives their keys.
    template <typename MakeKey, typename Compare> void SortBy(MakeKey makeKey, Compare compare) {
        using Key = decltype(makeKey(std::declval<const T&>()));
        struct Item {
            Key key;
            std::uint32_t index; // list position before the sort: the stable tie-break
            Node* node;
        };
        std::vector<Item> order;
        order.reserve(static_cast<std::size_t>(m_count));
        std::uint32_t index = 0;
        for (Node* node = m_head->next; node != m_tail; node = node->next)
            order.push_back(Item{makeKey(node->element), index++, node});

        auto before = [&](const Item& a, const Item& b) {
            const int c = compare(a.key, b.key);
            return c != 0 ? c < 0 : a.index < b.index;
        };
        // A list read from a file comes back in exactly reverse order: turn it round instead of
        // sorting it, and put runs of equal elements back in their first order, as a stable
        // sort would leave them.
        bool descending = true, ties = false;
        for (std::size_t i = 1; i < order.size() && descending; ++i) {
            int c = compare(order[i - 1].key, order[i].key);
            descending = c >= 0;
            ties = ties || c == 0;
        }
        if (descending) {
            std::reverse(order.begin(), order.end());
            for (auto run = order.begin(); ties && run != order.end();) {
                auto end = std::next(run);
                while (end != order.end() && compare(run->key, end->key) == 0)
                    ++end;
                std::reverse(run, end);
                run = end;
            }
        } else {
            sortItems(order, before);
        }
        Node* previous = m_head;
        for (const Item& item : order) {
            previous->next = item.node;
            item.node->prev = previous;
            previous = item.node;
        }
        previous->next = m_tail;
        m_tail->prev = previous;
        m_cursor = m_head;
        m_cursorPosition = 0;
    }

    // Relinks the nodes, without moving the elements, so that position k + 1 holds the element
    // that was at position order[k] + 1; order must be a permutation of 0..count()-1.
    void Reorder(const std::vector<std::size_t>& order) {
        std::vector<Node*> nodes;
        nodes.reserve(static_cast<std::size_t>(m_count));
        for (Node* node = m_head->next; node != m_tail; node = node->next)
            nodes.push_back(node);
        Node* previous = m_head;
        for (std::size_t from : order) {
            previous->next = nodes[from];
            nodes[from]->prev = previous;
            previous = nodes[from];
        }
        previous->next = m_tail;
        m_tail->prev = previous;
        m_cursor = m_head;
        m_cursorPosition = 0;
    }

    // Node hops made by Seek since construction; lets tests see that walks stay short.
    std::uint64_t walkSteps() const { return m_steps; }

private:
    // A list that is already in a few sorted runs (an edit adds or changes a few elements of a
    // sorted list) is merged in linear time; anything else is sorted outright.
    template <typename Item, typename Before>
    static void sortItems(std::vector<Item>& order, Before before) {
        std::vector<std::size_t> runs = {0};
        for (std::size_t i = 1; i < order.size(); ++i) {
            if (before(order[i], order[i - 1])) {
                runs.push_back(i);
                if (runs.size() > 16)
                    break;
            }
        }
        if (runs.size() > 16) {
            std::sort(order.begin(), order.end(), before);
            return;
        }
        runs.push_back(order.size());
        while (runs.size() > 2) {
            std::vector<std::size_t> merged = {0};
            for (std::size_t r = 0; r + 1 < runs.size(); r += 2) {
                if (r + 2 < runs.size()) {
                    std::inplace_merge(order.begin() + static_cast<std::ptrdiff_t>(runs[r]),
                                       order.begin() + static_cast<std::ptrdiff_t>(runs[r + 1]),
                                       order.begin() + static_cast<std::ptrdiff_t>(runs[r + 2]),
                                       before);
                    merged.push_back(runs[r + 2]);
                } else {
                    merged.push_back(runs[r + 1]);
                }
            }
            runs = std::move(merged);
        }
    }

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

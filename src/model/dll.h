#pragma once

#include "model/large_memory.h"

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
    // Grows with every change the list allows (insert, remove, replace, relink, changes in
    // place): what is worked out from the elements is stale when this has moved on.
    std::uint64_t changes() const { return m_changes; }

    // The list's last few changes of single elements, so that what is worked out from the
    // elements can follow a small change instead of starting again from the whole list.
    struct Edit {
        enum class Kind : std::uint8_t { Replaced, Inserted, Removed, Relinked };
        Kind kind = Kind::Replaced;
        std::int32_t position = 0; // 1-based, as the call named it; 0 for a relink
        T before{};                // replaced or removed
        T after{};                 // replaced or inserted
    };
    // The edits that took the list from change number `since` to now, oldest first; false when
    // the log does not reach back that far (more edits than it keeps, or elements changed in
    // place or cleared since). A relink shows as an edit of its own: positions named before it
    // name other elements after it.
    bool editsSince(std::uint64_t since, std::vector<Edit>& out) const {
        out.clear();
        if (since < m_logFrom || since > m_changes || m_changes - since > m_log.size())
            return false;
        const std::size_t n = static_cast<std::size_t>(m_changes - since);
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(m_log[(m_logNext + m_log.size() - n + i) % m_log.size()]);
        return true;
    }

    T Get(std::int32_t position) {
        Seek(position);
        return m_cursor->element;
    }

    // Whole-list walks that read the elements where they are, first to last, without copying
    // them or moving the cursor. After a relink, and until the next insert or remove, the
    // order it made is kept: the walk then fetches nodes ahead instead of waiting on each link
    // (a sorted list lies all over memory; following its links costs a cache miss per node).
    template <typename Visit> void forEach(Visit visit) const {
        if (m_order.empty()) {
            for (const Node* node = m_head->next; node != m_tail; node = node->next)
                visit(node->element);
            return;
        }
        constexpr std::size_t kAhead = 48;
        const std::size_t n = m_order.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kAhead < n)
                prefetch(m_order[i + kAhead]);
            visit(m_order[i]->element);
        }
    }
    // The same for changing elements in place (what Replace does, without the copies).
    template <typename Visit> void forEachMutable(Visit visit) {
        ++m_changes;
        forgetLog();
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
        log(Edit::Kind::Replaced, position, m_cursor->element, element);
        m_cursor->element = element;
        ++m_changes;
    }

    // Inserts after the element at position: 0 puts it first, count() appends.
    void Insert(std::int32_t position, const T& element) {
        Seek(position);
        Node* node = allocate(element);
        node->prev = m_cursor;
        node->next = m_cursor->next;
        m_cursor->next->prev = node;
        m_cursor->next = node;
        ++m_count;
        log(Edit::Kind::Inserted, position + 1, T{}, element);
        ++m_changes;
        forgetOrder();
    }

    // The last element; the list must not be empty.
    const T& last() const { return m_tail->prev->element; }

    void Remove(std::int32_t position) {
        Seek(position);
        log(Edit::Kind::Removed, position, m_cursor->element, T{});
        Node* node = m_cursor;
        m_cursor = node->prev;
        node->prev->next = node->next;
        node->next->prev = node->prev;
        release(node);
        --m_count;
        --m_cursorPosition;
        ++m_changes;
        forgetOrder();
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
        forgetOrder();
        m_logging = false; // every element goes: no reader could follow that edit by edit
        while (m_count > 0)
            Remove(m_count);
        m_logging = true;
        forgetLog();
        for (std::size_t b = 0; b < m_blocks.size(); ++b) {
            const Block& block = m_blocks[b];
            const std::size_t made = b + 1 == m_blocks.size() ? m_blockUsed : block.capacity;
            for (std::size_t i = 0; i < made; ++i)
                block.nodes[i].~Node();
            FreeLarge(block.nodes, block.capacity * sizeof(Node));
        }
        m_blocks.clear();
        m_free = nullptr;
        m_blockBytes = m_blockUsed = 0;
    }

    // For a sort done outside the list: a handle to an element's node, the nodes in list order,
    // and a relink of all of them in a new order.
    class NodeRef {
    public:
        NodeRef() = default;
        const T& operator*() const { return m_node->element; }
        const T* operator->() const { return &m_node->element; }

    private:
        friend class DLL;
        explicit NodeRef(Node* node) : m_node(node) {}
        Node* m_node = nullptr;
    };
    template <typename F> void forEachNode(F f) {
        for (Node* node = m_head->next; node != m_tail; node = node->next)
            f(NodeRef(node));
    }
    // Links the nodes in the order nodeAt(0), ..., nodeAt(count() - 1), which must name every
    // node of the list once. Positions start again from the head.
    template <typename NodeAt> void relink(NodeAt nodeAt) {
        Node* previous = m_head;
        const auto n = static_cast<std::size_t>(m_count);
        m_order.clear();
        m_order.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            Node* node = nodeAt(i).m_node;
            previous->next = node;
            node->prev = previous;
            previous = node;
            m_order.push_back(node);
        }
        previous->next = m_tail;
        m_tail->prev = previous;

        m_cursor = m_head;
        m_cursorPosition = 0;
        log(Edit::Kind::Relinked, 0, T{}, T{});
        ++m_changes;
    }

    // Relinks the nodes, without moving the elements, so that position k + 1 holds the element
    // that was at position order[k] + 1; order must be a permutation of 0..count()-1.
    void Reorder(const std::vector<std::size_t>& order) {
        std::vector<NodeRef> nodes;
        nodes.reserve(static_cast<std::size_t>(m_count));
        forEachNode([&nodes](NodeRef node) { nodes.push_back(node); });
        relink([&](std::size_t k) { return nodes[order[k]]; });
    }

    // Node hops made by Seek since construction; lets tests see that walks stay short.
    std::uint64_t walkSteps() const { return m_steps; }

private:
    static void prefetch(const Node* node) {
        const char* bytes = reinterpret_cast<const char*>(node);
        for (std::size_t at = 0; at < sizeof(Node); at += 64)
            __builtin_prefetch(bytes + at);
        __builtin_prefetch(bytes + sizeof(Node) - 1);
    }
    // Called before the change is counted. The log is a ring that is written over from the
    // oldest edit on; the elements are copied, which a replace does anyway.
    void log(typename Edit::Kind kind, std::int32_t position, const T& before, const T& after) {
        if (!m_logging)
            return;
        if (m_log.size() < kLogged) {
            m_log.push_back(Edit{kind, position, before, after});
            m_logNext = m_log.size() % kLogged;
            return;
        }
        Edit& slot = m_log[m_logNext];
        slot.kind = kind;
        slot.position = position;
        slot.before = before;
        slot.after = after;
        m_logNext = (m_logNext + 1) % kLogged;
    }
    // Elements changed without the log seeing how.
    void forgetLog() {
        m_log.clear();
        m_logNext = 0;
        m_logFrom = m_changes;
    }

    // Links changed: the order a relink kept no longer holds.
    void forgetOrder() {
        if (!m_order.empty())
            std::vector<Node*>().swap(m_order);
    }

    // Nodes come from blocks that grow with the list, and removed ones wait in a free list for
    // the next insert: one allocation per block instead of one per element. The blocks go
    // with the list. Small blocks come from the heap, warm; once the list holds a large block's
    // worth of nodes, it grows by large blocks (see AllocateLarge).
    Node* allocate(const T& element) {
        if (m_free) {
            Node* node = m_free;
            m_free = node->next;
            node->element = element;
            return node;
        }
        if (m_blocks.empty() || m_blockUsed == m_blocks.back().capacity) {
            constexpr std::size_t largestSmall =
                std::max<std::size_t>(16, (64 * 1024) / sizeof(Node));
            std::size_t capacity =
                m_blocks.empty() ? 16 : std::min(m_blocks.back().capacity * 2, largestSmall);
            if (m_blockBytes >= kLargeBlock)
                capacity = std::max<std::size_t>(1, kLargeBlock / sizeof(Node));
            m_blocks.reserve(m_blocks.size() + 1);
            auto* nodes = static_cast<Node*>(AllocateLarge(capacity * sizeof(Node)));
            m_blocks.push_back(Block{nodes, capacity});
            m_blockBytes += capacity * sizeof(Node);
            m_blockUsed = 0;
        }
        // Nodes are made as they are first needed, so a large block's pages are touched in turn.
        return new (&m_blocks.back().nodes[m_blockUsed++]) Node{nullptr, element, nullptr};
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
    std::uint64_t m_changes = 0;
    struct Block {
        Node* nodes;
        std::size_t capacity;
    };
    std::vector<Block> m_blocks;
    std::size_t m_blockBytes = 0; // the nodes' memory in all blocks
    std::size_t m_blockUsed = 0;  // nodes made in the last block
    Node* m_free = nullptr;
    std::vector<Node*> m_order; // the nodes in list order, while a relink's order stands
    static constexpr std::size_t kLogged = 32;
    std::vector<Edit> m_log;     // the last edits, a ring once it is full
    std::size_t m_logNext = 0;   // the slot the next edit goes to
    std::uint64_t m_logFrom = 0; // the change number from which the log is complete
    bool m_logging = true;
};

} // namespace corvane

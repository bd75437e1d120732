/*
 * Builds a report of entries grouped by comment. placeOf gives each entry in the range a section
 * (out or in, by its type), a tree node for its comment and a column for its month or year, and
 * build adds its amount into that node's cell. The sums and counts of child nodes are then added
 * into their parents, and walk turns the tree into rows for each section in key order, skipping
 * nodes with no entries in that section. Entries before the range set the opening balance, and the
 * net of each column gives the running balances. entriesBehind and entriesByComment use placeOf as
 * well, so the entries they return match the figures.
 */
#include "report/report.h"

#include "model/dates.h"
#include "report/report_comment.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>

namespace corvane {

namespace {

constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// More columns than this fit no page and no screen: a century of months.
constexpr int kMostColumns = 1200;

// Writes month/day/year with no padding, e.g. 1/5/1997.
std::string DateText(const Date& d) {
    return std::to_string(d.month) + "/" + std::to_string(d.day) + "/" + std::to_string(d.year);
}

// Counts months from year 0, with the month clamped to 1..12. March 1997 gives 1997*12+2 = 23966,
// and December 1996 to January 1997 is a difference of 1.
int MonthIndex(int year, int month) {
    return year * 12 + (std::clamp(month, 1, 12) - 1);
}

// One spelling shown for every way a comment was typed, whatever the list's order: a capital
// first ("Home", not "home"), else the fewest capitals ("Salary", not "SALARY"), else byte order.
bool IsCapital(char c) {
    // A-Z and the other byte values listed here count as capitals.
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7) || b == 0x8A ||
           b == 0x8C || b == 0x8E || b == 0x9F;
}

// The score is (0 if the first character is a capital else 1, number of capitals), and the lower
// score wins. "Home" scores (0,1) and beats "home" at (1,0); "Salary" at (0,1) beats "SALARY" at
// (0,6). Equal scores fall back to byte order.
bool BetterSpelling(const std::string& a, const std::string& b) {
    auto score = [](const std::string& s) {
        int capitals = 0;
        for (char c : s)
            capitals += IsCapital(c) ? 1 : 0;
        const bool capitalFirst = !s.empty() && IsCapital(s[0]);
        return std::pair(capitalFirst ? 0 : 1, capitals);
    };
    const auto sa = score(a), sb = score(b);
    return sa != sb ? sa < sb : a < b;
}

// Being transparent, together with equal_to<>, lets byComment.find look up a string_view without
// building a std::string.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

} // namespace

ReportChoices YearChoices(int year) {
    return ReportChoices{Date{year, 1, 1}, Date{year, 12, 31}, ReportPeriod::Month, false};
}

// Each date is checked on its own, and the day only against 31, not against the length of its
// month. Jan 1990 to Dec 2090 spans 1211 months, and 1211 + 1 = 1212 > 1200, so a month report is
// refused. An empty string means the choices are acceptable.
std::string ChoicesProblem(const ReportChoices& c) {
    for (const Date* d : {&c.from, &c.to}) {
        if (d->year < 1 || d->year > 9999)
            return "Please enter a year from 1 to 9999.";
        if (d->month < 1 || d->month > 12)
            return "Please enter the month as a number between 1 and 12.";
        if (d->day < 1 || d->day > 31)
            return "Please enter the day as a number between 1 and 31.";
    }
    if (c.to < c.from)
        return "The end of the range is before its start.";
    const int months = MonthIndex(c.to.year, c.to.month) - MonthIndex(c.from.year, c.from.month);
    if (c.by == ReportPeriod::Month && months + 1 > kMostColumns)
        return "A report by month covers at most " + std::to_string(kMostColumns / 12) +
               " years; choose a shorter range or a report by year.";
    return {};
}

std::string ChoicesText(const ReportChoices& c) {
    return DateText(c.from) + " to " + DateText(c.to) +
           (c.clearedOnly ? ", cleared entries only" : ", all entries");
}

// Debit types are tested first, so a type that passed both tests would go to Out. A type in
// neither gives nullopt, and placeOf skips that entry.
std::optional<ReportSection> SectionOf(std::int32_t type) {
    if (IsDebitType(type))
        return ReportSection::Out;
    if (IsCreditType(type))
        return ReportSection::In;
    return std::nullopt;
}

Date EntryDate(const Entry& e) {
    return Date{ParseInt(e.year.view()), ParseInt(e.month.view()), ParseInt(e.day.view())};
}

// Rounds half away from zero: 10 over 4 months is (10+2)/4 = 3, and -10 gives -3. With zero or
// fewer months the total is returned unchanged.
Cents AveragePerMonth(Cents total, int months) {
    if (months <= 0)
        return total;
    const Cents half = months / 2;
    return total >= 0 ? (total + half) / months : -((-total + half) / months);
}

// The comments' tree: node 0 is the root; a node is made after its parent.
struct ByCommentReport::Tree {
    // cells and both counts are indexed by the section value, and cells has one slot per column.
    struct Node {
        int parent = -1;
        int depth = -1;
        bool noComment = false;
        std::string label;
        std::string path;
        std::map<std::string, int> children; // by key: the rows' order
        std::array<std::vector<Cents>, 2> cells;
        std::array<std::int64_t, 2> count{};    // its entries and its descendants'
        std::array<std::int64_t, 2> ownCount{}; // its own
    };
    // The tree starts with only the root, at depth -1, so top-level nodes get depth 0.
    std::vector<Node> nodes = std::vector<Node>(1);
    // Index of the "(no comment)" node, or -1 until an entry without a comment first needs it.
    int noComment = -1;
    // Maps the exact comment text to its node, so each spelling is split only once; "home" and
    // "Home" are separate keys here but reach the same node through the path keys.
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> byComment;
    // Must be set before any node is added, because add sizes each new node's cells by it. build
    // sets it before it places any entry.
    int columns = 0;

    // The returned index is always greater than the parent's, and build's roll-up depends on this
    // order.
    int add(int parent, std::string label) {
        Node n;
        n.parent = parent;
        n.depth = nodes[static_cast<std::size_t>(parent)].depth + 1;
        n.label = std::move(label);
        for (auto& c : n.cells)
            c.assign(static_cast<std::size_t>(columns), 0);
        nodes.push_back(std::move(n));
        return static_cast<int>(nodes.size()) - 1;
    }

    int nodeFor(std::string_view comment) {
        if (auto it = byComment.find(comment); it != byComment.end())
            return it->second;
        const CommentPath path = SplitComment(comment);
        int node = 0;
        if (path.none()) {
            if (noComment < 0) {
                // The no-comment node has the root as its parent but is never put in the root's
                // children, so the recursive walk does not reach it.
                noComment = add(0, kNoCommentLabel);
                nodes.back().noComment = true;
            }
            node = noComment;
        }
        for (std::size_t i = 0; i < path.keys.size(); ++i) {
            auto& children = nodes[static_cast<std::size_t>(node)].children;
            auto found = children.find(path.keys[i]);
            if (found == children.end()) {
                const int made = add(node, path.labels[i]);
                // Reads through the index again instead of the children reference above, because
                // add's push_back may have moved every node.
                nodes[static_cast<std::size_t>(node)].children.emplace(path.keys[i], made);
                node = made;
            } else {
                node = found->second;
                std::string& label = nodes[static_cast<std::size_t>(node)].label;
                // A later spelling of the same key can replace the shown label when BetterSpelling
                // prefers it, so the label does not depend on the order of entries.
                if (BetterSpelling(path.labels[i], label))
                    label = path.labels[i];
            }
        }
        byComment.emplace(std::string(comment), node);
        return node;
    }

    // Climbs parent links until the root. It is true when node is ancestor or lies below it; the
    // root itself never matches.
    bool within(int node, int ancestor) const {
        for (; node > 0; node = nodes[static_cast<std::size_t>(node)].parent)
            if (node == ancestor)
                return true;
        return false;
    }

    // Depth first, children by name, "(no comment)" last among the top level.
    template <typename Visit> void walk(Visit visit) const {
        // A std::function lets the lambda call itself. A visit that returns false skips that
        // node's children. The no-comment node is visited last and on its own.
        std::function<void(int)> down = [&](int n) {
            for (const auto& [key, child] : nodes[static_cast<std::size_t>(n)].children)
                if (visit(child))
                    down(child);
        };
        down(0);
        if (noComment >= 0)
            visit(noComment);
    }
};

ByCommentReport::ByCommentReport(const DLL<Entry>& entries, Cents startingBalance,
                                 const ReportChoices& choices)
    : m_choices(choices), m_tree(std::make_unique<Tree>()) {
    build(entries, startingBalance);
}

ByCommentReport::~ByCommentReport() = default;
ByCommentReport::ByCommentReport(ByCommentReport&&) noexcept = default;
ByCommentReport& ByCommentReport::operator=(ByCommentReport&&) noexcept = default;

// Gives nullopt for an entry of no section, for an uncleared entry when only cleared ones count,
// and for a date outside the range. With a range starting 3/15/1997 by month, 5/2/1997 goes to
// column 2. This may add tree nodes even though the method is const, since the tree is reached
// through a pointer.
std::optional<ByCommentReport::Place> ByCommentReport::placeOf(const Entry& e) const {
    const std::optional<ReportSection> section = SectionOf(e.type);
    if (!section || (m_choices.clearedOnly && !e.cleared))
        return std::nullopt;
    const Date date = EntryDate(e);
    if (date < m_choices.from || m_choices.to < date)
        return std::nullopt;
    int column = 0;
    if (m_choices.by == ReportPeriod::Month)
        column = MonthIndex(date.year, date.month) -
                 MonthIndex(m_choices.from.year, m_choices.from.month);
    else
        column = date.year - m_choices.from.year;
    // Needs m_columns filled first, which build does before it places any entry.
    column = std::clamp(column, 0, static_cast<int>(m_columns.size()) - 1);
    return Place{*section, m_tree->nodeFor(e.comment.view()), column};
}

void ByCommentReport::build(const DLL<Entry>& entries, Cents startingBalance) {
    const ReportChoices& c = m_choices;
    const int firstMonth = MonthIndex(c.from.year, c.from.month);
    const int lastMonth = MonthIndex(c.to.year, c.to.month);
    // The number of calendar months spanned, at least 1, even for a report by year; it divides the
    // averages. March 1997 to February 1998 gives 12.
    m_months = std::max(1, lastMonth - firstMonth + 1);
    if (c.by == ReportPeriod::Month) {
        for (int m = firstMonth; m <= lastMonth; ++m) {
            // Turns the month index back into a date: 23966/12 = 1997 and 23966%12+1 = 3.
            const int year = m / 12, month = m % 12 + 1;
            // Each column covers its month clipped to the range, so the first and last columns can
            // be partial.
            m_columns.push_back({std::string(kMonthNames[month - 1]) + " " + std::to_string(year),
                                 std::max(c.from, Date{year, month, 1}),
                                 std::min(c.to, Date{year, month, DaysInMonth(month, year)})});
        }
    } else {
        for (int year = c.from.year; year <= c.to.year; ++year)
            m_columns.push_back({std::to_string(year), std::max(c.from, Date{year, 1, 1}),
                                 std::min(c.to, Date{year, 12, 31})});
    }
    // Only an inverted range leaves no columns; a single column at the start date keeps placeOf's
    // clamp and the vectors sized by columns valid.
    if (m_columns.empty())
        m_columns.push_back({DateText(c.from), c.from, c.from});
    const auto columns = m_columns.size();
    m_tree->columns = static_cast<int>(columns);

    Tree& tree = *m_tree;
    Cents before = startingBalance;
    std::vector<Cents> net(columns, 0);
    entries.forEach([&](const Entry& e) {
        const std::optional<Place> place = placeOf(e);
        if (!place) {
            // Only entries dated before the range move the opening balance, subject to the cleared
            // filter and whatever their type; entries after the range, or inside it but of no
            // section, are left out.
            if ((!c.clearedOnly || e.cleared) && EntryDate(e) < c.from)
                before = AddCents(before, EntryEffect(e));
            return;
        }
        const auto s = static_cast<std::size_t>(place->section);
        const auto col = static_cast<std::size_t>(place->column);
        Tree::Node& node = tree.nodes[static_cast<std::size_t>(place->node)];
        const Cents amount = AmountCents(e.amount.view());
        node.cells[s][col] = AddCents(node.cells[s][col], amount);
        ++node.ownCount[s];
        // In amounts raise the column's net and out amounts lower it.
        net[col] = AddCents(net[col], place->section == ReportSection::In ? amount : -amount);
    });

    // Children into their parents: every child was made after its parent.
    for (auto& node : tree.nodes) {
        // Parents come before their children in the vector, so this forward pass builds each path
        // from the parent's finished path, e.g. "Home:Rent". The root's path stays empty.
        node.count = node.ownCount;
        if (node.parent > 0)
            node.path = tree.nodes[static_cast<std::size_t>(node.parent)].path + ":" + node.label;
        else if (node.parent == 0)
            node.path = node.label;
    }
    // Going backward, each node already holds its descendants' sums when it is added into its
    // parent. Top-level nodes are not added into the root.
    for (std::size_t n = tree.nodes.size() - 1; n > 0; --n) {
        const Tree::Node& child = tree.nodes[n];
        if (child.parent <= 0)
            continue;
        Tree::Node& parent = tree.nodes[static_cast<std::size_t>(child.parent)];
        for (std::size_t s = 0; s < 2; ++s) {
            parent.count[s] += child.count[s];
            for (std::size_t k = 0; k < columns; ++k)
                parent.cells[s][k] = AddCents(parent.cells[s][k], child.cells[s][k]);
        }
    }

    for (std::size_t s = 0; s < 2; ++s) {
        ReportSectionRows& section = m_sections[s];
        section.totals.assign(columns, 0);
        std::vector<int> rowOfNode(tree.nodes.size(), -1);
        // A node's count includes its descendants, so a zero count stops the walk below it with
        // nothing lost. A child's row.parent is always set, because the parent was visited first
        // and its count includes the child's.
        tree.walk([&](int n) {
            const Tree::Node& node = tree.nodes[static_cast<std::size_t>(n)];
            if (node.count[s] == 0)
                return false;
            ReportRow row;
            row.node = n;
            row.depth = node.depth;
            row.parent = node.parent > 0 ? rowOfNode[static_cast<std::size_t>(node.parent)] : -1;
            row.label = node.label;
            row.path = node.path;
            row.ownEntries = node.ownCount[s] > 0;
            row.cells = node.cells[s];
            for (Cents v : row.cells)
                row.total = AddCents(row.total, v);
            row.average = AveragePerMonth(row.total, m_months);
            // Only top-level rows go into the section totals, since each already holds its
            // descendants; adding children too would count them twice.
            if (row.parent >= 0)
                section.rows[static_cast<std::size_t>(row.parent)].hasChildren = true;
            else
                for (std::size_t k = 0; k < columns; ++k)
                    section.totals[k] = AddCents(section.totals[k], row.cells[k]);
            rowOfNode[static_cast<std::size_t>(n)] = static_cast<int>(section.rows.size());
            section.rows.push_back(std::move(row));
            return true;
        });
        for (Cents v : section.totals)
            section.total = AddCents(section.total, v);
        section.average = AveragePerMonth(section.total, m_months);
    }

    m_net = net;
    m_balanceBefore = before;
    // Each balance is the opening balance plus the net of every column up to and including its
    // own.
    Cents balance = before;
    for (Cents v : net) {
        m_netTotal = AddCents(m_netTotal, v);
        balance = AddCents(balance, v);
        m_balances.push_back(balance);
    }
    m_netAverage = AveragePerMonth(m_netTotal, m_months);
}

// A figure with a section and a row narrows the search to that row's node and the nodes below it;
// a column of -1 takes every column. Positions are 1-based places in the entry list, and a row
// past the end gives an empty result.
std::vector<std::int32_t> ByCommentReport::entriesBehind(const DLL<Entry>& entries,
                                                         const ReportFigure& figure) const {
    std::vector<std::int32_t> found;
    int node = -1;
    if (figure.section && figure.row >= 0) {
        const auto& rows = section(*figure.section).rows;
        if (static_cast<std::size_t>(figure.row) >= rows.size())
            return found;
        node = rows[static_cast<std::size_t>(figure.row)].node;
    }
    std::int32_t position = 0;
    entries.forEach([&](const Entry& e) {
        ++position;
        const std::optional<Place> place = placeOf(e);
        if (!place || (figure.section && place->section != *figure.section) ||
            (figure.column >= 0 && place->column != figure.column) ||
            (node >= 0 && !m_tree->within(place->node, node)))
            return;
        found.push_back(position);
    });
    return found;
}

std::vector<CommentGroup> ByCommentReport::entriesByComment(const DLL<Entry>& entries) const {
    struct Found {
        int node;
        Date date;
        std::int32_t position;
        Cents amount;
        ReportSection section;
    };
    std::vector<Found> found;
    std::int32_t position = 0;
    entries.forEach([&](const Entry& e) {
        ++position;
        if (const std::optional<Place> place = placeOf(e))
            found.push_back({place->node, EntryDate(e), position, AmountCents(e.amount.view()),
                             place->section});
    });
    // The groups in the rows' order, each group's entries by date (the list's order for ties).
    std::vector<int> order(m_tree->nodes.size(), -1);
    // Every visit returns true, so each node gets its place in row order.
    int next = 0;
    m_tree->walk([&](int n) {
        order[static_cast<std::size_t>(n)] = next++;
        return true;
    });
    // The stable sort keeps list order for entries of the same node on the same date.
    std::stable_sort(found.begin(), found.end(), [&](const Found& a, const Found& b) {
        const int oa = order[static_cast<std::size_t>(a.node)];
        const int ob = order[static_cast<std::size_t>(b.node)];
        return oa != ob ? oa < ob : a.date < b.date;
    });
    std::vector<CommentGroup> groups;
    int current = -1;
    for (const Found& f : found) {
        // After sorting, each node's entries are next to each other, so a change of node starts a
        // new group with that node's path.
        if (f.node != current) {
            groups.push_back({m_tree->nodes[static_cast<std::size_t>(f.node)].path, {}, 0, 0});
            current = f.node;
        }
        CommentGroup& g = groups.back();
        g.positions.push_back(f.position);
        Cents& sum = f.section == ReportSection::Out ? g.out : g.in;
        sum = AddCents(sum, f.amount);
    }
    return groups;
}

} // namespace corvane

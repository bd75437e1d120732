/*
 * Groups the in-range entries with a positive amount into pie slices: by entry type for the debits
 * and credits pies, by the comment text for the payee pie. Payee slices are then ordered by
 * amount, the "Other" slice is moved last, long labels are cut, and the tail is merged until no
 * more than kMostSlices remain.
 */
#include "graph/pie_series.h"

#include "model/exchange_order.h"

#include <deque>
#include <string_view>
#include <unordered_map>

namespace corvane {

namespace {

bool Takes(int kind, std::int32_t type) {
    switch (kind) {
    case DebitsPie:
        return IsDebitType(type);
    case CreditsPie:
        return IsCreditType(type);
    case PayeePie:
        return type == Check;
    default:
        return false;
    }
}

constexpr std::string_view kOther = "Other";

void OrderPayees(std::vector<PieStruct>& slices) {
    ExchangeOrder(
        slices, [](const PieStruct& s) { return s.amount; }, true);
    // Only the first slice labelled "Other" moves to the end, so the merging below folds it into
    // the new last slice.
    for (std::size_t i = 0; i < slices.size(); ++i) {
        if (slices[i].label.view() == kOther) {
            PieStruct other = slices[i];
            slices.erase(slices.begin() + static_cast<std::ptrdiff_t>(i));
            slices.push_back(other);
            break;
        }
    }
    for (PieStruct& s : slices)
        if (s.label.size() > 20)
            s.label = std::string(s.label.view().substr(0, 20)) + "...";
    // Each pass folds the last slice into the one before it and names that one "Other"; three
    // slices over the limit take three passes.
    while (slices.size() > kMostSlices) {
        PieStruct last = slices.back();
        slices.pop_back();
        slices.back().label = kOther;
        slices.back().amount = AddCents(slices.back().amount, last.amount);
    }
}

} // namespace

std::vector<PieStruct> BuildPie(int kind, DLL<Entry>& entries, const DateRange& range) {
    std::vector<PieStruct> slices;
    if (!IsPieGraph(kind))
        return slices;
    // Slices by their type or payee: a search per entry would cost n times the slices.
    std::unordered_map<std::string_view, std::size_t> payeeSlice;
    // A deque keeps its elements in place when one is added at the back, so the string_view keys
    // in the map stay valid.
    std::deque<std::string> payees; // the map's keys live here
    entries.forEach([&](const Entry& e) {
        if (!Takes(kind, e.type))
            return;
        const Cents amount = AmountCents(e.amount);
        if (amount <= 0 || !range.contains(e))
            return;
        std::size_t* found = nullptr;
        std::size_t index = 0;
        std::string_view label = e.comment.view();
        if (kind == PayeePie) {
            // Checks whose comment is "none" join the "Other" slice.
            if (label == "none")
                label = kOther;
            auto it = payeeSlice.find(label);
            if (it != payeeSlice.end())
                found = &it->second;
        } else {
            // Types are few, so a straight search of the slices finds a type's slice.
            for (index = 0; index < slices.size() && slices[index].key != e.type; ++index) {
            }
            if (index < slices.size())
                found = &index;
        }
        if (found) {
            PieStruct& slice = slices[*found];
            slice.amount = AddCents(slice.amount, amount);
            // A type slice's label becomes the comment of the latest entry added to it.
            if (kind != PayeePie)
                slice.label = e.comment;
            return;
        }
        PieStruct slice;
        slice.key = e.type;
        slice.label = label;
        slice.amount = amount;
        slices.push_back(slice);
        if (kind == PayeePie) {
            payees.emplace_back(label);
            payeeSlice.emplace(payees.back(), slices.size() - 1);
        }
    });
    if (kind == PayeePie)
        OrderPayees(slices);
    return slices;
}

} // namespace corvane

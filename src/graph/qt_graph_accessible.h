#pragma once

namespace corvane {

class GraphArea;

// The graph area as a table for screen readers: its name is the graph's title, its rows the
// plotted points (date and value) or the pie's slices (label, amount and share). Built only when
// a client asks.
namespace graph_accessibility {

// Lets Qt find the table for every graph area; called when the first area is made.
void Install();
// Another graph (or none) is shown.
void GraphChanged(GraphArea* area);

} // namespace graph_accessibility

} // namespace corvane

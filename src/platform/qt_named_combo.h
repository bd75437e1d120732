#pragma once

namespace corvane {

// On Linux Qt names an editable combo box by the text it holds ("Groceries"), whatever its
// accessible name. After this call, an editable box that has an accessible name is read by that
// name, with its text as its value; other boxes are read as Qt reads them. Call it before the
// box is made: a box keeps the interface it first got.
void NameEditableComboBoxes();

} // namespace corvane

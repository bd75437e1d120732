// The program's own clipboard format as Paste reads it (it comes from any program that puts
// "application/x-corvane" on the clipboard), and the plain text made from what it gives.
#include "fuzz_check.h"
#include "model/clipboard_format.h"
#include "model/storable.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<Entry> entries = ParseCorvaneClipText(fuzz::Bytes(data, size));
    for (const Entry& e : entries) {
        FUZZ_CHECK(e.selected == 0);
        FUZZ_CHECK(EntryFitsFile(e));
    }
    FUZZ_CHECK(ParseCorvaneClipText(BuildCorvaneClipText(entries)) == entries);
    const std::string text = BuildPlainClipText(entries);
    FUZZ_CHECK(!text.empty() && text[0] == ' ');
    return 0;
}

// Recent.ini, read at start-up.
#include "fuzz_check.h"
#include "program/recent_files.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Load takes its file from a folder, so the input is first written there under the name it
    // looks for.
    fuzz::PutFile(kRecentFileName, fuzz::Bytes(data, size));
    RecentFiles recent;
    recent.Load(fuzz::ScratchFolder());
    FUZZ_CHECK(recent.count() >= 0 && recent.count() <= kMaxRecentFiles);
    for (int k = 1; k <= recent.count(); ++k)
        FUZZ_CHECK(recent.GetRecord(k).has_value());
    // One past the count gives no record, so the list ends exactly at count().
    FUZZ_CHECK(!recent.GetRecord(recent.count() + 1).has_value());
    return 0;
}

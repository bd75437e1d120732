// NAME.cor.imports, the list of imported statement lines read when an account opens.
#include "fuzz_check.h"
#include "statement/account_side_file.h"
#include "statement/import_key.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SideFileRead read = ParseSideFile(fuzz::Bytes(data, size));
    for (const std::string& key : read.side.importedKeys)
        FUZZ_CHECK(IsImportKey(key));
    // Whatever was kept is written so that it reads back the same, whole.
    const SideFileRead again = ParseSideFile(SideFileBytes(read.side));
    FUZZ_CHECK(again.problem.empty());
    FUZZ_CHECK(again.side == read.side);
    return 0;
}

// The reader of the names in an account's folder that the leftover cleanup looks at: a name
// is taken for a save's temporary file only when it is exactly what a save makes.
#include "fuzz_check.h"
#include "model/atomic_file.h"

#include <climits>

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name = fuzz::Bytes(data, size);
    const std::optional<SaveTemporaryName> parsed = ParseSaveTemporaryName(name);
    if (!parsed)
        return 0;
    FUZZ_CHECK(name.starts_with(".corvane-save-"));
    FUZZ_CHECK(parsed->pid >= 0 && parsed->pid <= INT_MAX);
    // What was read makes the same name again.
    const std::string random = name.substr(name.size() - 6);
    const std::string again = parsed->pid == 0 ? ".corvane-save-" + random
                                               : ".corvane-save-" + parsed->host + "-" +
                                                     std::to_string(parsed->pid) + "-" + random;
    FUZZ_CHECK(again == name);
    FUZZ_CHECK(parsed->pid == 0 || !parsed->host.empty());
    return 0;
}

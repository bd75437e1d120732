// The account reader on any bytes, plain or protected (the password prompt always agrees).
#include "fuzz_check.h"
#include "model/account_file.h"
#include "model/storable.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DLL<Entry> entries;
    Cents balance = 0;
    std::string password;
    int hasPassword = 0;
    AccountReadReport report;
    int result = ParseAccountBytes(
        fuzz::Bytes(data, size), entries, balance, password, hasPassword,
        [](const std::string&) { return 1; }, &report);
    FUZZ_CHECK(result == 0 || result == 1);
    FUZZ_CHECK(report.unreadLines >= 0);
    FUZZ_CHECK(!HasControlChar(password));
    FUZZ_CHECK(password.size() <= kStoredPasswordLimit);
    // Whatever was read is what the file can hold: nothing changes on the next save.
    for (std::int32_t p = 1; p <= entries.count(); ++p)
        FUZZ_CHECK(EntryFitsFile(entries.Get(p)));
    return 0;
}

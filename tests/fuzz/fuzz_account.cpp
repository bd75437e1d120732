// The account reader on any bytes, plain or protected (the password prompt always agrees),
// entered as opening enters it: the ordered read that appends the entries in file order and
// sorts them only when they were not in date order.
#include "fuzz_check.h"
#include "model/account_file.h"
#include "model/sort.h"
#include "model/storable.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DLL<Entry> entries;
    Cents balance = 0;
    std::string password;
    int hasPassword = 0;
    AccountReadReport report;
    const std::string bytes = fuzz::Bytes(data, size);
    int result = ParseAccountBytesChronologically(
        bytes, entries, balance, password, hasPassword, [](const std::string&) { return 1; },
        &report);
    FUZZ_CHECK(result == 0 || result == 1);
    FUZZ_CHECK(report.unreadLines >= 0);
    FUZZ_CHECK(!HasControlChar(password));
    FUZZ_CHECK(password.size() <= kStoredPasswordLimit);
    // Whatever was read is what the file can hold: nothing changes on the next save; every
    // amount is cents digits; the list is in date order.
    ChronologicalCheck order;
    for (std::int32_t p = 1; p <= entries.count(); ++p) {
        const Entry& e = entries.Get(p);
        FUZZ_CHECK(EntryFitsFile(e));
        FUZZ_CHECK(!e.amount.empty());
        for (char c : e.amount.view())
            FUZZ_CHECK(c >= '0' && c <= '9');
        order.next(e);
    }
    FUZZ_CHECK(order.inOrder());

    // The other reader, on the same bytes, reads the same account.
    DLL<Entry> other;
    Cents otherBalance = 0;
    std::string otherPassword;
    int otherFlag = 0;
    AccountReadReport otherReport;
    const int otherResult = ParseAccountBytes(
        bytes, other, otherBalance, otherPassword, otherFlag, [](const std::string&) { return 1; },
        &otherReport);
    FUZZ_CHECK(otherResult == result);
    FUZZ_CHECK(otherReport.unreadLines == report.unreadLines);
    FUZZ_CHECK(otherBalance == balance && otherPassword == password && otherFlag == hasPassword);
    FUZZ_CHECK(other.count() == entries.count());
    return 0;
}

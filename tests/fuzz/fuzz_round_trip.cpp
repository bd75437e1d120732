// Any account the reader accepts, written and read again, gives the same entries, balance and
// password without a line left out; a second write gives the same bytes.
#include "fuzz_check.h"
#include "model/account_file.h"

#include <random>
#include <vector>

using namespace corvane;

namespace {

struct Account {
    int result = 0;
    std::vector<Entry> entries; // in file order
    Cents balance = 0;
    std::string password;
    int hasPassword = 0;
    AccountReadReport report;
};

Account Read(std::string bytes) {
    Account a;
    DLL<Entry> list;
    a.result = ParseAccountBytes(
        std::move(bytes), list, a.balance, a.password, a.hasPassword,
        [](const std::string&) { return 1; }, &a.report);
    // The reader puts each entry at the front.
    for (std::int32_t p = list.count(); p >= 1; --p)
        a.entries.push_back(list.Get(p));
    return a;
}

std::string Write(const Account& a) {
    DLL<Entry> list;
    for (const Entry& e : a.entries)
        list.Insert(list.count(), e);
    std::minstd_rand pad(7);
    return AccountFileBytes(list, a.balance, a.password, a.hasPassword, &pad);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Account first = Read(fuzz::Bytes(data, size));
    if (first.result != 1)
        return 0;
    const std::string written = Write(first);
    Account second = Read(written);
    FUZZ_CHECK(second.result == 1);
    FUZZ_CHECK(second.report.unreadLines == 0);
    FUZZ_CHECK(second.entries == first.entries);
    FUZZ_CHECK(second.balance == first.balance);
    FUZZ_CHECK(second.password == first.password);
    FUZZ_CHECK(second.hasPassword == first.hasPassword);
    FUZZ_CHECK(Write(second) == written);
    return 0;
}

// The lock file reader on any bytes: anyone who shares an account's folder can write the lock
// file beside it.
#include "fuzz_check.h"
#include "model/account_lock.h"

#include <climits>

using namespace corvane;

namespace {

void CheckField(const std::string& field) {
    FUZZ_CHECK(field.size() <= 255);
    for (char c : field)
        FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = fuzz::Bytes(data, size);
    const LockHolder holder = AccountLock::ParseHolder(bytes);
    CheckField(holder.host);
    CheckField(holder.user);
    CheckField(holder.started);
    FUZZ_CHECK(holder.pid >= 0 && holder.pid <= INT_MAX);
    FUZZ_CHECK(holder.known == (holder.pid > 0 && !holder.host.empty()));
    FUZZ_CHECK(!DescribeHolder(holder).empty());
    // Read from a file, as a copy that meets it does: the same holder.
    fuzz::PutFile("a.cor.lock", bytes);
    const LockHolder read = AccountLock::ReadHolder(fuzz::ScratchFolder() + "a.cor.lock");
    FUZZ_CHECK(read.known == holder.known && read.pid == holder.pid && read.host == holder.host &&
               read.user == holder.user && read.started == holder.started);
    if (holder.known)
        AccountLock::HolderAlive(holder); // asks the system about the process; must not crash
    return 0;
}

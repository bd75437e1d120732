// The OFX reader on any bytes, and the one reading entry that finds the format.
#include "fuzz_statement.h"
#include "statement/ofx_reader.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = fuzz::Bytes(data, size);
    const StatementReadResult r = ReadOfx(bytes);
    fuzz::CheckStatementResult(r);
    FUZZ_CHECK(!r.needsDateOrder && !r.needsMapping);
    FUZZ_CHECK(r.error.empty() || r.error.rfind("line ", 0) == 0);
    fuzz::CheckStatementResult(ReadStatement(bytes, {}));
    return 0;
}

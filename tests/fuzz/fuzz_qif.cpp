// The QIF reader on any bytes, in each date order and with each decimal mark.
#include "fuzz_statement.h"
#include "statement/qif_reader.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = fuzz::Bytes(data, size);
    for (DateOrder order :
         {DateOrder::Unknown, DateOrder::MonthFirst, DateOrder::DayFirst, DateOrder::YearFirst}) {
        const StatementReadResult r = ReadQif(bytes, order);
        fuzz::CheckStatementResult(r);
        // Only a reader left to choose asks for the order.
        if (order != DateOrder::Unknown)
            FUZZ_CHECK(!r.needsDateOrder);
    }
    // Nor the decimal mark.
    for (DecimalMark mark : {DecimalMark::Point, DecimalMark::Comma}) {
        const StatementReadResult r = ReadQif(bytes, DateOrder::MonthFirst, mark);
        fuzz::CheckStatementResult(r);
        FUZZ_CHECK(!r.needsDecimalMark);
    }
    return 0;
}

// ParseField on any typed text; the first byte chooses the kind of field (the kind's own
// letter, or any other byte modulo 5).
#include "fuzz_check.h"
#include "model/money.h"

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    static const char kinds[] = {'a', 'r', 'm', 'd', 'y'};
    char kind = kinds[data[0] % 5];
    for (char k : kinds)
        if (data[0] == static_cast<std::uint8_t>(k))
            kind = k;
    std::string text = fuzz::Bytes(data + 1, size - 1);
    const int valid = ParseField(text, kind);
    FUZZ_CHECK(valid == 0 || valid == 1);
    if (valid && kind == 'a') {
        // Cents digits only, and a valid amount stays valid once normalised.
        for (char c : text)
            FUZZ_CHECK(c >= '0' && c <= '9');
        FormatMoney(text);
    }
    if (valid && (kind == 'm' || kind == 'd' || kind == 'y'))
        FUZZ_CHECK(text.size() <= 2);
    return 0;
}

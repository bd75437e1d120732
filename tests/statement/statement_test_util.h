/*
 * Reads the bytes of a named statement fixture from the test data's statements folder.
 */
#pragma once

#include "statement/statement.h"
#include "support/test_data.h"

#include <string>

namespace corvane::test {

inline std::string StatementFixture(const std::string& name) {
    return ReadBytes(DataFile("statements/" + name));
}

} // namespace corvane::test

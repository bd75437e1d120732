#pragma once

#include "statement/statement.h"

#include <optional>
#include <set>
#include <string>

namespace corvane {

// What the program remembers of an account beside its file: every statement line imported
// into it, the newest statement balance an import saw and the last reconcile. The account file
// itself stays exactly as other copies of the program read it. Saved with the account, in the
// same atomic way, and never otherwise.
struct AccountSideFile {
    std::set<std::string> importedKeys;
    std::optional<ReconcileMark> lastStatement;
    std::optional<ReconcileMark> lastReconcile;

    bool operator==(const AccountSideFile&) const = default;
};

} // namespace corvane

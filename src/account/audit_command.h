#pragma once

#include "account/account_state.h"
#include "account/editing.h"

#include <functional>

namespace corvane {

// Runs the audit dialog over the account's entries; returns how many entries it changed or
// added.
using AuditRunner = std::function<int(DLL<Entry>&)>;

// Entries > Audit: the dialog reorders the entries for its own use, so afterwards they are
// sorted back by the account's mode, the selection still naming the entries it named (an entry
// changed through the audit is no longer selected). The account counts as changed only when an
// entry was changed or added.
EditRefresh AuditAccount(AccountState& state, const AuditRunner& runDialog);

} // namespace corvane

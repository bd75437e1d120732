/*
 * Builds the inputs the statement import tests share: statement lines and accounts from plain
 * values, and register entries dated from a yyyymmdd integer. It also gives a FrameContext that
 * returns its own scripted host and program, remembers the last enabled state set for each command
 * and ignores every other call.
 */
#pragma once

#include "model/dll.h"
#include "model/entry.h"
#include "platform/host.h"
#include "program/frame_context.h"
#include "program/program.h"
#include "statement/statement.h"
#include "support/scripted_host.h"
#include "support/test_data.h"

#include <map>
#include <string>
#include <vector>

namespace corvane::test {

// A statement line as a reader would give it; date as yyyymmdd, amount in signed cents.
inline StatementLine Line(int yyyymmdd, Cents amount, std::string payee, std::string fitId = "",
                          std::string checkNumber = "", std::string kind = "",
                          std::string memo = "") {
    StatementLine line;
    // Integer division splits 20261205 into {2026, 12, 5}; nothing checks the parts, so 20260230
    // yields the February 30 that the key tests pass in as an impossible date.
    line.date = {yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100};
    line.amount = amount;
    line.payee = std::move(payee);
    line.fitId = std::move(fitId);
    line.checkNumber = std::move(checkNumber);
    line.kind = std::move(kind);
    line.memo = std::move(memo);
    return line;
}

inline StatementAccount Account(std::vector<StatementLine> lines, std::string id = "1234") {
    StatementAccount account;
    account.id = std::move(id);
    account.lines = std::move(lines);
    return account;
}

// An entry dated yyyymmdd, as the entry dialog stores one.
inline Entry Dated(std::int32_t type, int yyyymmdd, std::string_view comment,
                   std::string_view amount, int cleared = 0, std::string_view check = "none") {
    // MakeEntry takes month, day and year as separate strings in that order, so 20261205 becomes
    // "12", "5", "2026"; the defaults give an uncleared entry whose check text is "none".
    return MakeEntry(type, check, std::to_string(yyyymmdd / 100 % 100),
                     std::to_string(yyyymmdd % 100), std::to_string(yyyymmdd / 10000), comment,
                     amount, cleared);
}

// Records what the import asks of the frame.
class RecordingFrame : public FrameContext {
public:
    ScriptedHost scripted;
    Program programState;
    // Keyed by command id; a later enableCommand call for the same id overwrites the earlier
    // state.
    std::map<int, bool> enabled;

    Program& program() override { return programState; }
    Host& host() override { return scripted; }
    void setCommandState(CommandGroup) override {}
    void enableCommand(int command, bool on) override { enabled[command] = on; }
    void checkCommand(int, bool) override {}
    void setStatusText(int, const std::string&) override {}
    void recentFilesChanged() override {}
    void showContextMenu(int, int) override {}
};

} // namespace corvane::test

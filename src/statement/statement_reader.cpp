/*
 * Turns a statement file into a StatementReadResult. ReadStatementFile gets the bytes from
 * ReadStatementBytes, which gives each file-read outcome its own sentence for the user, then hands
 * them to ReadStatement. ReadStatement first refuses bytes that NotAStatementReason rejects, then
 * sends OFX and QIF to their readers. CSV is read with the caller's mapping when there is one;
 * otherwise a guess is read only when it is sure, and an unsure guess comes back with needsMapping
 * so the caller can call again with options.csvMapping.
 */
#include "statement/statement_reader.h"

#include "model/text_stream.h"
#include "platform/ansi_text.h"
#include "statement/csv_guess.h"
#include "statement/csv_reader.h"
#include "statement/ofx_reader.h"
#include "statement/qif_reader.h"
#include "statement/statement_format.h"

#include <algorithm>
#include <filesystem>

namespace corvane {

namespace {

constexpr const char* kExpected = "a bank statement (OFX, QFX, QIF or CSV) was expected";

// A final newline does not start a line of its own: "a\nb\n" has two '\n', giving 3, less one for
// the trailing newline, so 2; an empty view gives 1.
int lineCount(std::string_view bytes) {
    int lines = 1 + static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
    if (!bytes.empty() && bytes.back() == '\n')
        --lines;
    return lines;
}

std::string displayName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return FileNameToAnsi(slash == std::string::npos ? path : path.substr(slash + 1));
}

} // namespace

StatementReadResult ReadStatement(std::string_view bytes, const StatementOptions& options) {
    const std::string reason = NotAStatementReason(bytes);
    if (!reason.empty()) {
        StatementReadResult result;
        result.error = reason == "the file is empty"
                           ? std::string("The file is empty: ") + kExpected + "."
                           : "line 1: " + reason + "; " + kExpected + ".";
        return result;
    }
    switch (DetectStatementFormat(bytes)) {
    case StatementFormat::Ofx:
        return ReadOfx(bytes);
    case StatementFormat::Qif:
        return ReadQif(bytes, options.dateOrder, options.decimalMark);
    case StatementFormat::Csv:
        // Only CSV goes on below; OFX and QIF return at once.
        break;
    }
    if (options.csvMapping) {
        CsvMapping mapping = *options.csvMapping;
        // A decimal mark the user chose overrides the mapping's own; Auto keeps the mapping's.
        if (options.decimalMark != DecimalMark::Auto)
            mapping.decimalMark = options.decimalMark;
        return ReadCsv(bytes, mapping, options.dateOrder);
    }
    const CsvGuess guess = GuessCsvMapping(bytes);
    // Filled before the checks, so an error or an unsure guess still reports CSV and carries the
    // guess.
    StatementReadResult result;
    result.format = StatementFormat::Csv;
    result.statement.format = StatementFormat::Csv;
    result.mapping = guess.mapping;
    if (!guess.looksLikeStatement) {
        result.error = "line " + std::to_string(lineCount(bytes)) +
                       ": this is no statement that can be read: " + guess.reason + "; " +
                       kExpected + ".";
        return result;
    }
    // The statement stays empty; the caller reads again with this guess, or an edited one, as
    // csvMapping.
    if (!guess.sure) {
        result.needsMapping = true;
        return result;
    }
    return ReadCsv(bytes, guess.mapping, options.dateOrder);
}

bool ReadStatementBytes(const std::string& path, std::string& bytes, std::string& error) {
    const std::string name = displayName(path);
    switch (ReadRegularFile(path, bytes, kStatementFileLimit)) {
    case FileReadResult::Read:
        return true;
    case FileReadResult::CannotOpen: {
        // The error_code overload keeps exists from throwing; when it cannot tell, it returns
        // false and the "does not exist" sentence is shown.
        std::error_code ec;
        error = std::filesystem::exists(path, ec)
                    ? "The file " + name + " could not be opened (is it readable?)."
                    : "The file " + name + " does not exist.";
        return false;
    }
    case FileReadResult::NotRegular:
        error = name + " is not a file but a folder or a device; choose a statement file.";
        return false;
    case FileReadResult::TooLarge:
        error = "The file " + name +
                " is larger than 64 MB, far larger than any bank statement; it was not read.";
        return false;
    case FileReadResult::Failed:
        break;
    }
    error = "The file " + name + " could not be read.";
    return false;
}

bool ReadStatementFile(const std::string& path, const StatementOptions& options,
                       StatementReadResult& result) {
    std::string bytes;
    std::string error;
    if (!ReadStatementBytes(path, bytes, error)) {
        // Cleared so that nothing from an earlier read is left beside the error.
        result = StatementReadResult{};
        result.error = error;
        return false;
    }
    result = ReadStatement(bytes, options);
    return result.ok();
}

} // namespace corvane

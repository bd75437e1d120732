/*
 * Tests the reading layer under the loader: format detection from the bytes, ReadStatement's
 * single entry for OFX, QIF and CSV, and its refusals. It also tests the ask-and-reread protocol,
 * in which a result flags needsDateOrder or needsMapping and the caller reads again with
 * StatementOptions filled in. ReadStatementBytes and ReadStatementFile check the file itself
 * before parsing: missing paths, folders, devices and pipes, oversized files and unreadable files.
 */
#include "statement/statement_format.h"
#include "statement/statement_reader.h"
#include "statement_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace corvane;
using corvane::test::StatementFixture;
using corvane::test::TempDir;
using corvane::test::WriteBytes;

namespace {

// The file name plays no part: leading byte-order marks, blank lines, letter case and XML wrappers
// are looked through.
TEST(StatementFormat, IsFoundFromTheContentNotTheName) {
    struct Row {
        std::string bytes;
        StatementFormat format;
    };
    // Rows with NUL bytes use explicit-length string constructors, because a plain literal would
    // stop at the first NUL.
    const Row rows[] = {
        {"OFXHEADER:100\nDATA:OFXSGML\n", StatementFormat::Ofx},
        {"\xEF\xBB\xBF\r\n\r\n  ofxheader:100", StatementFormat::Ofx},
        {"<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\"?>\n<OFX>", StatementFormat::Ofx},
        {"\n\n<OFX>\n<SIGNONMSGSRSV1>", StatementFormat::Ofx},
        {"!Type:Bank\nD1/1/24\n", StatementFormat::Qif},
        {"\r\n!type:CCard\r\n", StatementFormat::Qif},
        {"!Account\nNChecking\n", StatementFormat::Qif},
        {"!Option:AutoSwitch\n", StatementFormat::Qif},
        {"Date,Amount\n", StatementFormat::Csv},
        {"Type,Date\n!Type:Bank\n", StatementFormat::Csv},
        {std::string("\xFF\xFE!\0T\0y\0p\0e\0:\0B\0a\0n\0k\0", 22), StatementFormat::Qif},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DetectStatementFormat(row.bytes), row.format) << row.bytes;
}

// Each refusal is one sentence ending in what was expected, and ok() is false with no accounts.
TEST(StatementReader, RefusesWhatIsNoStatementWithOneSentence) {
    struct Row {
        std::string bytes;
        std::string error;
    };
    const Row rows[] = {
        {"", "The file is empty: a bank statement (OFX, QFX, QIF or CSV) was expected."},
        {" \r\n\r\n", "The file is empty: a bank statement (OFX, QFX, QIF or CSV) was expected."},
        {StatementFixture("web_page.ofx"),
         "line 1: this is a web page; a bank statement (OFX, QFX, QIF or CSV) was expected."},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         "line 1: this is a picture; a bank statement (OFX, QFX, QIF or CSV) was expected."},
        {"%PDF-1.7\n", "line 1: this is a PDF document; a bank statement (OFX, QFX, QIF or CSV) "
                       "was expected."},
        {std::string("PK\x03\x04\x14\0\0\0", 8),
         "line 1: this is a ZIP archive or a spreadsheet (save it as CSV first); a bank "
         "statement (OFX, QFX, QIF or CSV) was expected."},
        {std::string("abc\0\x01\x02\x03", 7),
         "line 1: this file holds binary data, not text; a bank statement (OFX, QFX, QIF or "
         "CSV) was expected."},
        {"Dear customer,\nthank you.\n",
         "line 2: this is no statement that can be read: no column holds dates; a bank "
         "statement (OFX, QFX, QIF or CSV) was expected."},
        {StatementFixture("truncated.ofx"),
         "line 53: the OFX file ends inside <STMTTRN> (opened on line 51): it seems cut short; "
         "download the statement again."},
    };
    for (const Row& row : rows) {
        // {} gives default options: no date order, mapping or other answer given in advance.
        const StatementReadResult r = ReadStatement(row.bytes, {});
        EXPECT_EQ(r.error, row.error) << row.bytes;
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.statement.accounts.empty());
    }
}

// ReadStatement detects the format itself; for CSV, the result also reports the guessed mapping,
// here with ';' as delimiter.
TEST(StatementReader, ReadsEachFormatThroughOneEntry) {
    StatementReadResult r = ReadStatement(StatementFixture("bank_and_card.qfx"), {});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.format, StatementFormat::Ofx);
    EXPECT_EQ(r.statement.accounts.size(), 2u);

    r = ReadStatement(StatementFixture("us_bank.qif"), {});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.format, StatementFormat::Qif);

    r = ReadStatement(StatementFixture("german_bank.csv"), {});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.format, StatementFormat::Csv);
    EXPECT_EQ(r.mapping.delimiter, ';');
    EXPECT_EQ(r.statement.accounts.at(0).lines.size(), 4u);
}

TEST(StatementReader, SaysWhatItNeedsToKnowAndReadsOnceTold) {
    // Ambiguous dates in a QIF file: ask, then read.
    const std::string qif = StatementFixture("ambiguous.qif");
    // needsDateOrder is set when the dates fit both orders; setting options.dateOrder and reading
    // again finishes the read.
    StatementReadResult r = ReadStatement(qif, {});
    EXPECT_TRUE(r.needsDateOrder);
    StatementOptions options;
    options.dateOrder = DateOrder::DayFirst;
    r = ReadStatement(qif, options);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.statement.accounts.at(0).lines.at(0).date, (Date{2024, 4, 3}));

    // A CSV file whose guess is not sure: the mapping step; with a mapping, the dates.
    const std::string csv = StatementFixture("ambiguous.csv");
    // An unsure CSV guess sets needsMapping and returns the guess in r.mapping; passing it back as
    // csvMapping moves to the next open question, the date order.
    r = ReadStatement(csv, {});
    EXPECT_TRUE(r.needsMapping);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.mapping.dateColumn, 0);
    options = {};
    options.csvMapping = r.mapping;
    r = ReadStatement(csv, options);
    EXPECT_TRUE(r.needsDateOrder);
    options.dateOrder = DateOrder::MonthFirst;
    r = ReadStatement(csv, options);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.statement.accounts.at(0).lines.at(0).date, (Date{2024, 3, 4}));
}

// ReadStatementBytes refuses by path kind and size before reading, with messages that name only
// the file's base name.
TEST(StatementReader, ReadsOnlyRegularFilesOfAStatementsSize) {
    TempDir dir;
    std::string bytes, error;
    EXPECT_FALSE(ReadStatementBytes(dir.file("missing.ofx"), bytes, error));
    EXPECT_EQ(error, "The file missing.ofx does not exist.");

    EXPECT_FALSE(ReadStatementBytes(dir.path().string(), bytes, error));
    EXPECT_NE(error.find("is not a file but a folder or a device"), std::string::npos);

    const std::string fifo = dir.file("pipe.csv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A pipe must be refused from its kind; opening it for reading would block waiting for a
    // writer.
    EXPECT_FALSE(ReadStatementBytes(fifo, bytes, error)); // refused, not waited on
    EXPECT_EQ(error, "pipe.csv is not a file but a folder or a device; choose a statement file.");

    // A device is refused even though reading it would never end.
    EXPECT_FALSE(ReadStatementBytes("/dev/zero", bytes, error));

    const std::string big = dir.file("big.csv");
    {
        WriteBytes(big, "x");
        // One byte over the limit is enough; the limit, 64 MB, is the one the message states, and
        // the bytes are left empty.
        std::filesystem::resize_file(big, kStatementFileLimit + 1); // sparse: costs no disk
    }
    EXPECT_FALSE(ReadStatementBytes(big, bytes, error));
    EXPECT_EQ(error, "The file big.csv is larger than 64 MB, far larger than any bank statement; "
                     "it was not read.");
    EXPECT_TRUE(bytes.empty());

    const std::string good = dir.file("good.qif");
    WriteBytes(good, StatementFixture("us_bank.qif"));
    StatementReadResult result;
    // ReadStatementFile reads and parses in one call and puts any error in result.error.
    EXPECT_TRUE(ReadStatementFile(good, {}, result));
    EXPECT_EQ(result.statement.accounts.at(0).lines.size(), 5u);

    // Root bypasses file permissions, so the unreadable-file check runs only for other users.
    if (::geteuid() != 0) { // root reads everything
        const std::string locked = dir.file("locked.ofx");
        WriteBytes(locked, "x");
        ::chmod(locked.c_str(), 0);
        EXPECT_FALSE(ReadStatementBytes(locked, bytes, error));
        EXPECT_EQ(error, "The file locked.ofx could not be opened (is it readable?).");
    }
    EXPECT_FALSE(ReadStatementFile(dir.file("missing.ofx"), {}, result));
    EXPECT_EQ(result.error, "The file missing.ofx does not exist.");
}

} // namespace

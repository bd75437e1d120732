/*
 * Exercises ReadOfx on fixture files and inline bytes, checking each account it finds, the lines
 * under it and its ledger balance, or the error that refuses the whole file. Amounts and balances
 * come out in cents and dates as Date values; a line the reader cannot fully read keeps its place
 * with a text in error while ok() stays true. Problems of the file as a whole (cut short, no
 * statement, excessive nesting) instead give ok() false with a message naming a line of the file.
 * The charset tests check which encoding a header, XML prolog or byte-order mark makes the reader
 * use.
 */
#include "statement/ofx_reader.h"
#include "statement/statement_reader.h"
#include "statement_test_util.h"

#include <gtest/gtest.h>

#include <string>

using namespace corvane;
using corvane::test::StatementFixture;

namespace {

TEST(OfxReader, ReadsSgmlWithTheWholeBodyOnOneLine) {
    const StatementReadResult r = ReadOfx(StatementFixture("sgml_one_line.ofx"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.format, StatementFormat::Ofx);
    ASSERT_EQ(r.statement.accounts.size(), 1u);
    const StatementAccount& a = r.statement.accounts[0];
    EXPECT_EQ(a.id, "121000248/000123456789");
    // Each description in these tests ends with the last four characters of the account id.
    EXPECT_EQ(a.description, "Checking account ending 6789");
    EXPECT_FALSE(a.creditCard);
    ASSERT_EQ(a.lines.size(), 3u);
    // A 23:00 EST card payment stays on its day.
    EXPECT_EQ(a.lines[0].date, (Date{2024, 3, 1}));
    // Cents: -2900 is -29.00, and 123456 below is 1234.56.
    EXPECT_EQ(a.lines[0].amount, -2900);
    EXPECT_EQ(a.lines[0].kind, "POS");
    EXPECT_EQ(a.lines[0].fitId, "A1");
    EXPECT_EQ(a.lines[0].payee, "COFFEE SHOP");
    EXPECT_EQ(a.lines[1].amount, 123456);
    EXPECT_EQ(a.lines[2].amount, -377);
    EXPECT_EQ(a.lines[2].memo, "MONTHLY");
    for (const StatementLine& line : a.lines) {
        EXPECT_EQ(line.error, "");
        EXPECT_EQ(line.sourceLine, 11);
    }
    EXPECT_TRUE(a.hasLedgerBalance);
    // A balance is in cents as well, with its date from the LEDGERBAL aggregate.
    EXPECT_EQ(a.ledgerBalance, 120179);
    EXPECT_EQ(a.ledgerDate, (Date{2024, 3, 5}));
}

TEST(OfxReader, ReadsSgmlLinesWithUnclosedTagsCommentsEntitiesAndCharset1252) {
    const StatementReadResult r = ReadOfx(StatementFixture("sgml_lines_1252.ofx"));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.statement.accounts.size(), 1u);
    const StatementAccount& a = r.statement.accounts[0];
    EXPECT_EQ(a.id, "30004/12345678901");
    EXPECT_EQ(a.description, "Savings account ending 8901");
    ASSERT_EQ(a.lines.size(), 6u);

    // Here the transactions stand on lines of their own, so sourceLine differs: 29 for the first,
    // 38 for the second.
    EXPECT_EQ(a.lines[0].sourceLine, 29);
    EXPECT_EQ(a.lines[0].amount, -3330);
    EXPECT_EQ(a.lines[0].kind, "DEBIT");
    EXPECT_EQ(a.lines[0].payee, "Caf\xE9 de la Gare");
    // Entities in the memo come back as the characters they stand for.
    EXPECT_EQ(a.lines[0].memo, "CB 03/03 & co <Paris>");

    // A check's number as written; the importer decides what it makes of the zeros.
    EXPECT_EQ(a.lines[1].checkNumber, "0001043");
    EXPECT_EQ(a.lines[1].amount, -20000);
    EXPECT_EQ(a.lines[1].memo, "CH\xC8QUE");
    EXPECT_EQ(a.lines[1].sourceLine, 38);

    // A check known by its REFNUM only; the payee from the PAYEE aggregate, not its address.
    EXPECT_EQ(a.lines[2].checkNumber, "1044");
    EXPECT_EQ(a.lines[2].payee, "Soci\xE9t\xE9 G\xE9n\xE9rale");
    EXPECT_EQ(a.lines[2].memo, "");

    // REFNUM of another line is the bank's reference, never a check number; the account a
    // transfer goes to is not the statement's.
    EXPECT_EQ(a.lines[3].checkNumber, "");
    EXPECT_EQ(a.lines[3].amount, -3000);
    EXPECT_EQ(a.lines[3].payee, "Virement");

    // Two faults of one line are joined with "; " in a single error, each naming its tag and the
    // raw value, and the line is still kept.
    EXPECT_EQ(a.lines[4].error,
              "DTPOSTED \"2024031\": date with fewer than 8 digits; TRNAMT \"-1.234\": more than "
              "two decimal places");
    // An unreadable amount stays 0.
    EXPECT_EQ(a.lines[4].amount, 0);

    EXPECT_EQ(a.lines[5].amount, 500);
    // With no payee given, payee is empty while the memo is still read.
    EXPECT_EQ(a.lines[5].payee, "");
    EXPECT_EQ(a.lines[5].memo, "Int\xE9r\xEAts");

    EXPECT_TRUE(a.hasLedgerBalance);
    EXPECT_EQ(a.ledgerBalance, 123456);
    EXPECT_EQ(a.ledgerDate, (Date{2024, 3, 31}));
}

TEST(OfxReader, ReadsXmlWithItsPrologEncodingAndCdata) {
    const StatementReadResult r = ReadOfx(StatementFixture("xml_utf8.ofx"));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.statement.accounts.size(), 1u);
    const StatementAccount& a = r.statement.accounts[0];
    EXPECT_EQ(a.id, "0003/98765");
    ASSERT_EQ(a.lines.size(), 3u);
    // Split in two so the escape is not continued by the hex digit a that follows it.
    EXPECT_EQ(a.lines[0].payee, "Guichet Montr\xE9"
                                "al");
    EXPECT_EQ(a.lines[0].memo, "");
    EXPECT_EQ(a.lines[0].kind, "ATM");
    EXPECT_EQ(a.lines[1].payee, "Smith & Sons");
    EXPECT_EQ(a.lines[1].amount, 250000);
    EXPECT_EQ(a.lines[2].payee, "Caf\xE9 ? \x80");
    EXPECT_EQ(a.lines[2].amount, -450);
    EXPECT_EQ(a.ledgerBalance, 243550);
}

// A .qfx holding a bank and a card statement gives two accounts in file order; the card's is
// marked creditCard and its balance is negative, -245.10 here.
TEST(OfxReader, GivesEachStatementItsAccountWithCreditCards) {
    const StatementReadResult r = ReadOfx(StatementFixture("bank_and_card.qfx"));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.statement.accounts.size(), 2u);
    const StatementAccount& bank = r.statement.accounts[0];
    const StatementAccount& card = r.statement.accounts[1];
    EXPECT_EQ(bank.id, "111/2222");
    EXPECT_EQ(bank.description, "Checking account ending 2222");
    EXPECT_FALSE(bank.creditCard);
    EXPECT_EQ(bank.lines.size(), 1u);
    EXPECT_EQ(bank.ledgerBalance, 50000);
    EXPECT_EQ(card.id, "XXXXXXXXXXXX4321");
    EXPECT_EQ(card.description, "Credit card ending 4321");
    EXPECT_TRUE(card.creditCard);
    ASSERT_EQ(card.lines.size(), 2u);
    EXPECT_EQ(card.lines[1].amount, 10000);
    EXPECT_EQ(card.ledgerBalance, -24510);
}

// Both STMTRS carry ACCTID 77, so their lines join under one account; the balance kept is the one
// with the later DTASOF (10 as of 20240201), not the last one read (20 as of 20240101), giving
// 1000 cents.
TEST(OfxReader, JoinsStatementsOfOneAccountAndKeepsTheNewestBalance) {
    const std::string one = "<STMTRS><BANKACCTFROM><ACCTID>77</BANKACCTFROM><BANKTRANLIST>"
                            "<STMTTRN><DTPOSTED>20240101<TRNAMT>-1<FITID>a</STMTTRN>"
                            "</BANKTRANLIST><LEDGERBAL><BALAMT>10<DTASOF>20240201</LEDGERBAL>"
                            "</STMTRS>";
    const std::string two = "<STMTRS><BANKACCTFROM><ACCTID>77</BANKACCTFROM><BANKTRANLIST>"
                            "<STMTTRN><DTPOSTED>20240102<TRNAMT>-2<FITID>b</STMTTRN>"
                            "</BANKTRANLIST><LEDGERBAL><BALAMT>20<DTASOF>20240101</LEDGERBAL>"
                            "</STMTRS>";
    // No OFX header at all: the body alone is read.
    const StatementReadResult r = ReadOfx("<OFX>" + one + two + "</OFX>");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.statement.accounts.size(), 1u);
    EXPECT_EQ(r.statement.accounts[0].lines.size(), 2u);
    EXPECT_EQ(r.statement.accounts[0].ledgerBalance, 1000);
}

TEST(OfxReader, TakesWhatBanksGetWrongWithoutGuessing) {
    // No DTPOSTED but DTUSER; a transaction left open before the next; an empty MEMO;
    // lower-case tags; a value of only entities.
    const StatementReadResult r =
        ReadOfx("<ofx><stmtrs><bankacctfrom><acctid>1</bankacctfrom><banktranlist>"
                "<stmttrn><dtuser>20240105<trnamt>-1.00<fitid>a<memo></memo>"
                "<stmttrn><dtposted>20240106<trnamt>2<fitid>b<name>&amp;</stmttrn>"
                "<stmttrn><dtposted>20240107<fitid>c</stmttrn>"
                "</banktranlist></stmtrs></ofx>");
    // Lower-case tags are accepted, and a <stmttrn> opened before the previous one was closed
    // starts a new line, hence three.
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& lines = r.statement.accounts.at(0).lines;
    ASSERT_EQ(lines.size(), 3u);
    // The date comes from DTUSER when DTPOSTED is missing.
    EXPECT_EQ(lines[0].date, (Date{2024, 1, 5}));
    EXPECT_EQ(lines[0].error, "");
    EXPECT_EQ(lines[1].payee, "&");
    // A line without TRNAMT is kept with its error rather than dropped.
    EXPECT_EQ(lines[2].error, "no amount (TRNAMT)");
    // No LEDGERBAL aggregate, so no balance is reported.
    EXPECT_FALSE(r.statement.accounts[0].hasLedgerBalance);
}

TEST(OfxReader, RefusesACutShortFileWhole) {
    const StatementReadResult r = ReadOfx(StatementFixture("truncated.ofx"));
    EXPECT_FALSE(r.ok());
    // The error names the line where the file ends and the one where the open element began, and
    // no account is returned, not even for lines read before the cut.
    EXPECT_EQ(r.error, "line 53: the OFX file ends inside <STMTTRN> (opened on line 51): it "
                       "seems cut short; download the statement again.");
    EXPECT_TRUE(r.statement.accounts.empty());
}

TEST(OfxReader, ExplainsFilesWithoutAStatement) {
    struct Row {
        std::string bytes;
        std::string error;
    };
    // Header only, a sign-on error carrying the server's message, investment data only, and an
    // empty OFX element, each with the exact message expected.
    const Row rows[] = {
        {"OFXHEADER:100\nDATA:OFXSGML\n", "line 2: the file ends before its <OFX> element "
                                          "begins; it holds an OFX header only (it may be cut "
                                          "short)."},
        {"OFXHEADER:100\n\n<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>15500<SEVERITY>ERROR"
         "<MESSAGE>Invalid user ID or password</STATUS></SONRS></SIGNONMSGSRSV1></OFX>\n",
         "line 3: the file holds no statement; the bank's server says: \"Invalid user ID or "
         "password\"."},
        {"<OFX><INVSTMTMSGSRSV1><INVSTMTTRNRS><INVSTMTRS><INVTRANLIST><INVBANKTRAN><STMTTRN>"
         "<DTPOSTED>20240101<TRNAMT>5</STMTTRN></INVBANKTRAN></INVTRANLIST></INVSTMTRS>"
         "</INVSTMTTRNRS></INVSTMTMSGSRSV1></OFX>",
         "line 1: the file holds an investment statement only; a bank or credit card statement "
         "was expected."},
        {"<OFX></OFX>", "line 1: the OFX file holds no bank or credit card statement."},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ReadOfx(row.bytes).error, row.error) << row.bytes;
}

TEST(OfxReader, ReadsUtf8SentUnderA1252HeaderAsUtf8) {
    const StatementReadResult r =
        ReadOfx("OFXHEADER:100\nCHARSET:1252\n<OFX><STMTRS><BANKTRANLIST><STMTTRN>"
                "<DTPOSTED>20240101<TRNAMT>1<NAME>Caf\xC3\xA9</STMTTRN></BANKTRANLIST></STMTRS>"
                "</OFX>");
    ASSERT_TRUE(r.ok()) << r.error;
    // Bytes that form valid UTF-8 are read as UTF-8 even under a 1252 header, and come out as
    // single-byte text.
    EXPECT_EQ(r.statement.accounts.at(0).lines.at(0).payee, "Caf\xE9");
    // Without BANKACCTFROM the account gets the default description.
    EXPECT_EQ(r.statement.accounts[0].description, "Bank account");
}

TEST(OfxReader, ReadsTheCharsetTheFileSays) {
    const std::string body = "<OFX><STMTRS><BANKTRANLIST><STMTTRN><DTPOSTED>20240101<TRNAMT>1"
                             "<NAME>NAME</STMTTRN></BANKTRANLIST></STMTRS></OFX>";
    // Replaces the four letters after "<NAME>" (6 characters in) with the given bytes and returns
    // the payee, or the error prefixed with "error: " so a refused file shows in the failed
    // expectation.
    auto payee = [&](const std::string& head, const std::string& name) {
        std::string bytes = head + body;
        bytes.replace(bytes.find("<NAME>NAME") + 6, 4, name);
        const StatementReadResult r = ReadOfx(bytes);
        return r.ok() ? r.statement.accounts.at(0).lines.at(0).payee : "error: " + r.error;
    };
    // 0x80 is the euro sign in 1252 and a control in Latin-1 (read as 1252, as browsers do).
    EXPECT_EQ(payee("OFXHEADER:100\nENCODING:USASCII\nCHARSET:1252\n", "\x80 \xE9"), "\x80 \xE9");
    // 8859-1 bytes come out unchanged.
    EXPECT_EQ(payee("OFXHEADER:100\nCHARSET:8859-1\n", "\xE9t\xE9"), "\xE9t\xE9");
    // An ENCODING:UTF-8 line makes the reader decode UTF-8 sequences even with CHARSET:NONE.
    EXPECT_EQ(payee("OFXHEADER:100\nENCODING:UTF-8\nCHARSET:NONE\n", "\xC3\xA9"), "\xE9");
    // Says UTF-8 but is not: read as 1252 rather than lost.
    EXPECT_EQ(payee("OFXHEADER:100\nENCODING:UTF-8\n", "\xE9"), "\xE9");
    // An XML prolog's encoding attribute is honoured, in double or single quotes.
    EXPECT_EQ(payee("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", "\xE9"), "\xE9");
    EXPECT_EQ(payee("<?xml version='1.0' encoding='windows-1252'?>", "\x80"), "\x80");
    EXPECT_EQ(payee("<?xml version=\"1.0\"?>", "\xE2\x82\xAC"), "\x80"); // XML: UTF-8
    // A UTF-8 byte-order mark and blank lines before the header are passed over, and the bytes
    // after them are read as UTF-8.
    EXPECT_EQ(payee("\xEF\xBB\xBF\n\nOFXHEADER:100\n", "\xC3\xA9"), "\xE9");
    // UTF-16 with its byte-order mark.
    std::string wide = "\xFF\xFE";
    for (char c : std::string("<?xml version=\"1.0\"?>") + body) {
        wide += c;
        wide += '\0';
    }
    const StatementReadResult r = ReadOfx(wide);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.statement.accounts.at(0).lines.at(0).payee, "NAME");
}

// A thousand nested <A> elements inside <OFX> are refused with an error rather than read.
TEST(OfxReader, StopsAHostileNesting) {
    std::string deep = "<OFX>";
    for (int i = 0; i < 1000; ++i)
        deep += "<A>";
    EXPECT_NE(ReadOfx(deep).error.find("nest far too deeply"), std::string::npos);
}

} // namespace

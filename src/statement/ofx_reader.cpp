/*
 * Turns the bytes of an OFX statement, in SGML or XML form, into a StatementReadResult. The bytes
 * are first decoded to UTF-8, using a byte order mark, the XML prolog or the SGML header to pick
 * the character set. The Tokenizer then splits the text into start tags, end tags and text, and
 * ReadOfx pairs each start tag with the text after it to tell a value from an element that holds
 * others, because SGML values need no end tag. OfxBuilder keeps the stack of open elements,
 * collects each STMTTRN into a RawTransaction and each statement into a RawStatement, and merges
 * statements of one account by kind and id. After the tokens run out, a missing <OFX>, an unclosed
 * element or the lack of any statement becomes the result's error, while a bad line keeps its own
 * error.
 */
#include "statement/ofx_reader.h"

#include "statement/statement_amount.h"
#include "statement/statement_dates.h"
#include "statement/statement_text.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace corvane {

namespace {

// No OFX element nests deeper than a dozen levels; the limit only stops a hostile file.
constexpr std::size_t kDepthLimit = 200;
// The Tokenizer cuts tag names to this many characters, so an overlong name cannot grow the stack
// entries or messages.
constexpr std::size_t kNameLimit = 64;
// Caps a text token at exactly this size; the read loop only checks before appending, so a
// gathered value may exceed it by up to one token's text.
constexpr std::size_t kValueLimit = 1024;

// Blanks and line ends: an SGML value ends at the line.
std::string_view trim(std::string_view text) {
    return TrimBlanks(text, " \t\r\n");
}

// The character set the file says it is in: the SGML header's ENCODING and CHARSET, or the
// XML prolog's encoding. SGML files without one are taken as Windows-1252, XML as UTF-8.
TextEncoding declaredEncoding(std::string_view bytes) {
    // A byte order mark outranks any declaration; bom is only read when ByteOrderMark reported a
    // mark.
    TextEncoding bom = TextEncoding::Utf8;
    const std::size_t bomLength = ByteOrderMark(bytes, bom);
    if (bomLength > 0)
        return bom;
    // Only the first 2048 bytes are searched, and they are upper-cased so that "<?xml" and
    // "encoding" match in any case.
    const std::string start = UpperAscii(bytes.substr(0, 2048));
    const std::size_t prolog = start.find("<?XML");
    if (prolog != std::string::npos) {
        const std::size_t end = start.find("?>", prolog);
        const std::size_t at = start.find("ENCODING", prolog);
        // ENCODING counts only inside the prolog, before its "?>"; if the prolog does not close
        // within the searched bytes, an ENCODING anywhere after it is taken.
        if (at != std::string::npos && (end == std::string::npos || at < end)) {
            const std::size_t open = start.find_first_of("\"'", at);
            // The closing quote must match the opening one; with no opening quote, close is npos
            // as well and the name is not read.
            const std::size_t close =
                open == std::string::npos ? open : start.find(start[open], open + 1);
            TextEncoding named;
            if (close != std::string::npos &&
                EncodingFromName(std::string_view(start).substr(open + 1, close - open - 1), named))
                return named;
        }
        // An XML prolog with no encoding, or with an unquoted or unknown one, means UTF-8 rather
        // than Windows-1252.
        return TextEncoding::Utf8;
    }
    // SGML header: KEY:VALUE lines before the first tag.
    const std::size_t body = start.find('<');
    // With no '<' in the searched bytes, body is npos and all of them are treated as header.
    const std::string_view header = std::string_view(start).substr(0, body);
    auto value = [&](std::string_view key) -> std::string_view {
        std::size_t at = header.find(key);
        // A match counts only at a line start or after a blank, so the key inside a longer word is
        // passed over.
        while (at != std::string_view::npos && at > 0 && header[at - 1] != '\n' &&
               header[at - 1] != '\r' && header[at - 1] != ' ')
            at = header.find(key, at + 1);
        if (at == std::string_view::npos)
            return {};
        std::size_t pos = at + key.size();
        // Blanks and colons after the key are skipped, so "ENCODING:UTF-8" and "ENCODING : UTF-8"
        // both give "UTF-8".
        while (pos < header.size() && (header[pos] == ' ' || header[pos] == ':'))
            ++pos;
        std::size_t end = pos;
        while (end < header.size() && header[end] != '\r' && header[end] != '\n' &&
               header[end] != ' ')
            ++end;
        return header.substr(pos, end - pos);
    };
    TextEncoding named = TextEncoding::Windows1252;
    const std::string_view encoding = value("ENCODING");
    // ENCODING decides only when it names UTF-8; any other ENCODING value leaves the choice to
    // CHARSET.
    if (EncodingFromName(encoding, named) && named == TextEncoding::Utf8)
        return named;
    if (EncodingFromName(value("CHARSET"), named))
        return named;
    return TextEncoding::Windows1252;
}

// Eof is also a default-constructed token's kind, which is what next() returns at the end of the
// text.
enum class TokenKind { Start, End, Text, Eof };

struct Token {
    TokenKind kind = TokenKind::Eof;
    std::string name; // tag name in capitals
    std::string text; // text, entities not yet replaced (CDATA already is)
    int line = 1;
    // Lets the reader say where reading stopped by the line of the last real character, not the
    // line after trailing blanks.
    int lastLine = 1; // of the token's last character that is not a blank
};

// Splits OFX text into start tags, end tags and text, passing over comments, processing
// instructions and declarations, and counting lines.
class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : m_text(text) {}

    Token next() {
        for (;;) {
            // Comments, processing instructions and declarations are passed over.
            const std::string_view rest = m_text.substr(m_pos);
            // "<!--" is tested before "<!" so a comment ends at "-->" and not at its first '>';
            // CDATA is excluded here because it carries text. An unterminated comment swallows the
            // rest of the file.
            if (rest.substr(0, 4) == "<!--")
                skipPast(m_pos + 4, "-->");
            else if (rest.substr(0, 2) == "<?")
                skipPast(m_pos + 2, "?>");
            else if (rest.substr(0, 2) == "<!" && rest.substr(0, 9) != "<![CDATA[")
                skipPast(m_pos + 2, ">");
            else
                break;
        }
        Token token;
        if (m_pos >= m_text.size()) {
            token.line = m_line;
            return token;
        }
        // A '<' that starts no markup, such as "< 5" in a memo, is ordinary text.
        if (m_text[m_pos] != '<' || !isMarkup(m_pos)) {
            token.kind = TokenKind::Text;
            token.line = m_line;
            const std::size_t start = m_pos;
            std::size_t end = m_pos + 1;
            while (end < m_text.size() && !(m_text[end] == '<' && isMarkup(end)))
                ++end;
            appendText(token.text, m_text.substr(start, end - start));
            // Lines are counted up to the last non-blank character to set lastLine, then up to the
            // end. Example: "100.00\r\n\r\n<" gives lastLine on the value's own line, while the
            // next token starts two lines later. An all-blank text keeps lastLine at its start.
            const std::size_t last = m_text.substr(0, end).find_last_not_of(" \t\r\n");
            advanceTo(last == std::string_view::npos || last < start ? start : last);
            token.lastLine = m_line;
            advanceTo(end);
            return token;
        }
        const std::string_view rest = m_text.substr(m_pos);
        if (rest.substr(0, 9) == "<![CDATA[") {
            token.kind = TokenKind::Text;
            token.line = m_line;
            const std::size_t end = m_text.find("]]>", m_pos + 9);
            const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
            // CDATA is taken literally: its '&' must not start a reference later.
            const std::string raw(m_text.substr(m_pos + 9, stop - m_pos - 9));
            std::string escaped;
            for (char c : raw)
                escaped += c == '&' ? std::string("&amp;") : std::string(1, c);
            appendText(token.text, escaped);
            advanceTo(end == std::string_view::npos ? m_text.size() : end + 3);
            token.lastLine = m_line;
            return token;
        }
        token.line = m_line;
        // A '/' right after '<' makes an end tag, and the name starts one character later.
        const bool end = rest.size() > 1 && rest[1] == '/';
        std::size_t pos = m_pos + (end ? 2 : 1);
        // A tag with no '>' runs to the end of the text.
        const std::size_t close = m_text.find('>', pos);
        const std::size_t stop = close == std::string_view::npos ? m_text.size() : close;
        std::size_t nameEnd = pos;
        // The name stops at a blank or '/', so "<BR/>" is named BR and attributes are ignored.
        while (nameEnd < stop && !isSpace(m_text[nameEnd]) && m_text[nameEnd] != '/')
            ++nameEnd;
        // A namespace prefix (<ofx:STMTTRN>) names no other element.
        const std::size_t colon = m_text.substr(pos, nameEnd - pos).rfind(':');
        // Only the part after the last colon is kept, so "<ofx:STMTTRN>" and "<STMTTRN>" give the
        // same name.
        if (colon != std::string_view::npos)
            pos += colon + 1;
        token.name = UpperAscii(m_text.substr(pos, std::min(nameEnd - pos, kNameLimit)));
        // close > pos keeps the '/' of "</" from being taken for the '/' of "<NAME/>".
        const bool selfClosing =
            close != std::string_view::npos && close > pos && m_text[close - 1] == '/';
        token.kind = end ? TokenKind::End : TokenKind::Start;
        token.lastLine = token.line;
        advanceTo(close == std::string_view::npos ? m_text.size() : close + 1);
        // An end tag written "</X/>" gives one end, not two.
        if (selfClosing && !end) {
            // <NAME/>: an element with nothing in it, given as its start and end.
            m_pendingEnd = token;
            // The pending end copies the start tag's name and line.
            m_pendingEnd.kind = TokenKind::End;
            m_hasPendingEnd = true;
        }
        return token;
    }

    // The next token, pending self-closed ends first.
    Token take() {
        // Callers must read through take(), not next(), or the end of a self-closed element is
        // lost.
        if (m_hasPendingEnd) {
            m_hasPendingEnd = false;
            return m_pendingEnd;
        }
        return next();
    }

    int line() const { return m_line; }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // '<' starts markup when a name, '/', '!' or '?' follows; anything else is text.
    bool isMarkup(std::size_t at) const {
        // A '<' as the last character is text.
        if (at + 1 >= m_text.size())
            return false;
        const char c = m_text[at + 1];
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/' || c == '!' ||
               c == '?' || c == '_';
    }

    static void appendText(std::string& to, std::string_view text) {
        // Once the token holds kValueLimit characters, further text is dropped.
        if (to.size() < kValueLimit)
            to.append(text.substr(0, kValueLimit - to.size()));
    }

    void advanceTo(std::size_t pos) {
        for (std::size_t i = m_pos; i < pos; ++i) {
            const char c = m_text[i];
            // "\r\n" is counted once, at its '\n', and a lone '\r' counts too, so CR, LF and CRLF
            // files number their lines alike.
            if (c == '\n' || (c == '\r' && (i + 1 >= m_text.size() || m_text[i + 1] != '\n')))
                ++m_line;
        }
        m_pos = pos;
    }

    void skipPast(std::size_t from, std::string_view marker) {
        const std::size_t at = m_text.find(marker, from);
        // A missing marker moves to the end of the text, so nothing after it is read.
        advanceTo(at == std::string_view::npos ? m_text.size() : at + marker.size());
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
    Token m_pendingEnd;
    bool m_hasPendingEnd = false;
};

// The line where the element opened, kept for error messages.
struct OpenTag {
    std::string name;
    int line = 0;
};

// The fields of one STMTTRN as the file gives them.
struct RawTransaction {
    int line = 0;
    std::string type, posted, user, amount, fitId, checkNumber, refNumber, name, payeeName,
        extendedName, memo;
    // Set when the element appeared at all, so finishLine can tell a missing date or amount from
    // one that does not read.
    bool hasPosted = false, hasUser = false, hasAmount = false;
};

struct RawStatement {
    bool creditCard = false;
    std::string bankId, accountId, accountType;
    std::vector<StatementLine> lines;
    bool hasBalance = false;
    // Kept as raw text; finishStatement reads it once the statement closes.
    std::string balanceAmount, balanceDate;
};

// Quotes a value for an error message after decoding entities; past 40 characters it keeps 37 and
// adds "...", so the result stays at 40 characters plus its quotes.
std::string shown(std::string_view value) {
    std::string text = StatementText(DecodeEntities(value));
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return "\"" + text + "\"";
}

StatementLine finishLine(const RawTransaction& raw) {
    StatementLine line;
    line.sourceLine = raw.line;
    std::vector<std::string> errors;
    std::string error;
    // DTPOSTED is used when present, even if DTUSER is given as well.
    if (raw.hasPosted || raw.hasUser) {
        // DTPOSTED is required; a bank that leaves it out still gives the user's date.
        const std::string& text = raw.hasPosted ? raw.posted : raw.user;
        if (!ReadOfxDate(text, line.date, error))
            errors.push_back(std::string(raw.hasPosted ? "DTPOSTED " : "DTUSER ") + shown(text) +
                             ": " + error);
    } else {
        errors.push_back("no date (DTPOSTED)");
    }
    if (raw.hasAmount) {
        const AmountReading amount = ReadStatementAmount(raw.amount, DecimalMark::Auto);
        if (amount.ok())
            line.amount = amount.cents;
        else
            errors.push_back("TRNAMT " + shown(raw.amount) + ": " + amount.error);
    } else {
        errors.push_back("no amount (TRNAMT)");
    }
    line.kind = UpperAscii(StatementText(DecodeEntities(raw.type)));
    line.fitId = StatementText(DecodeEntities(raw.fitId));
    line.checkNumber = StatementText(DecodeEntities(raw.checkNumber));
    if (line.checkNumber.empty() && line.kind == "CHECK") {
        // Some banks give a check's number only as its reference; elsewhere REFNUM is the
        // bank's own reference and must not pass for a check number.
        const std::string ref = StatementText(DecodeEntities(raw.refNumber));
        // Only an all-digit reference of at most 9 characters becomes a check number: "1043" does,
        // while "A1043" or a 12-digit reference does not.
        if (!ref.empty() && ref.size() <= 9 &&
            std::all_of(ref.begin(), ref.end(), [](char c) { return c >= '0' && c <= '9'; }))
            line.checkNumber = ref;
    }
    // The payee comes from NAME, then from the NAME inside PAYEE, then from EXTDNAME, taking the
    // first that is not empty.
    line.payee = StatementText(DecodeEntities(raw.name));
    if (line.payee.empty())
        line.payee = StatementText(DecodeEntities(raw.payeeName));
    if (line.payee.empty())
        line.payee = StatementText(DecodeEntities(raw.extendedName));
    line.memo = StatementText(DecodeEntities(raw.memo));
    // All of a line's errors are kept, joined with "; ".
    for (const std::string& e : errors)
        line.error += (line.error.empty() ? "" : "; ") + e;
    // A line with any error carries amount 0, even when its amount itself read well.
    if (!line.error.empty())
        line.amount = 0;
    return line;
}

// The description ends with the last four characters of the raw account id: "123456789" gives
// "Checking account ending 6789"; the bank id is never shown.
std::string accountDescription(const RawStatement& raw, const std::string& accountId) {
    std::string kind;
    if (raw.creditCard) {
        kind = "Credit card";
    } else {
        const std::string type = UpperAscii(raw.accountType);
        if (type == "CHECKING")
            kind = "Checking account";
        else if (type == "SAVINGS")
            kind = "Savings account";
        else if (type == "MONEYMRKT")
            kind = "Money market account";
        else if (type == "CREDITLINE")
            kind = "Credit line";
        else if (type == "CD")
            kind = "Certificate of deposit";
        else if (!type.empty())
            kind = type + " account";
        else
            kind = "Bank account";
    }
    if (accountId.empty())
        return kind;
    const std::size_t keep = std::min<std::size_t>(4, accountId.size());
    return kind + " ending " + accountId.substr(accountId.size() - keep);
}

bool contains(const std::vector<OpenTag>& stack, std::string_view name) {
    return std::any_of(stack.begin(), stack.end(),
                       [&](const OpenTag& tag) { return tag.name == name; });
}

class OfxBuilder {
public:
    void start(const std::string& name, int line) {
        // SGML files may leave STMTTRN unclosed; closing back to the open one finishes its line
        // before the new one is pushed.
        if (name == "STMTTRN" && m_inTransaction)
            closeTo("STMTTRN"); // a transaction left open: the next one ends it
        m_stack.push_back({name, line});
        // The first element of any kind is recorded, for the message when the file has no <OFX>.
        if (m_first.name.empty())
            m_first = {name, line};
        if (name == "OFX") {
            m_sawOfx = true;
        } else if (name == "STMTRS" || name == "CCSTMTRS") {
            // Each STMTRS or CCSTMTRS starts a fresh statement; its lines reach an account only
            // when it closes.
            m_statement = RawStatement{};
            m_statement.creditCard = name == "CCSTMTRS";
            m_inStatement = true;
        } else if (name == "STMTTRN" && m_inStatement) {
            // A STMTTRN outside a statement is pushed like any element but collects nothing.
            m_transaction = RawTransaction{};
            m_transaction.line = line;
            m_inTransaction = true;
        } else if (name == "INVSTMTRS") {
            m_sawInvestment = true;
        }
    }

    void end(const std::string& name) {
        // An end tag for an element that is not open is ignored; otherwise every element opened
        // inside it is closed too, which finishes any transaction or statement left open.
        if (contains(m_stack, name))
            closeTo(name);
    }

    void leaf(const std::string& name, std::string value) {
        if (name == "CODE" || name == "SEVERITY" || name == "MESSAGE") {
            // Status fields count only when STATUS is their direct parent; these three names never
            // reach the statement fields, wherever they appear.
            if (!m_stack.empty() && m_stack.back().name == "STATUS") {
                if (name == "SEVERITY")
                    m_severity = UpperAscii(trim(value));
                else if (name == "MESSAGE")
                    m_message = StatementText(DecodeEntities(value));
                else
                    m_code = StatementText(DecodeEntities(value));
            }
            return;
        }
        // Leaves outside a statement, such as those of the sign-on, are dropped.
        if (!m_inStatement)
            return;
        if (m_inTransaction) {
            transactionLeaf(name, std::move(value));
            return;
        }
        // Account fields count only in the statement's own FROM account.
        const bool inFrom = contains(m_stack, "BANKACCTFROM") || contains(m_stack, "CCACCTFROM");
        if (inFrom) {
            if (name == "BANKID")
                m_statement.bankId = StatementText(DecodeEntities(value));
            else if (name == "ACCTID")
                m_statement.accountId = StatementText(DecodeEntities(value));
            else if (name == "ACCTTYPE")
                m_statement.accountType = StatementText(DecodeEntities(value));
        } else if (contains(m_stack, "LEDGERBAL")) {
            if (name == "BALAMT") {
                m_statement.hasBalance = true;
                // hasBalance is set even if BALAMT does not read later; finishStatement then keeps
                // no balance.
                m_statement.balanceAmount = value;
            } else if (name == "DTASOF") {
                m_statement.balanceDate = value;
            }
        }
    }

    // The read loop checks this after each push and stops the whole read when it is exceeded.
    bool depthExceeded() const { return m_stack.size() > kDepthLimit; }
    const std::vector<OpenTag>& openTags() const { return m_stack; }
    bool sawOfx() const { return m_sawOfx; }
    // The file's first element (none when it has none).
    const OpenTag& first() const { return m_first; }
    bool sawInvestment() const { return m_sawInvestment; }
    int statements() const { return m_statements; }
    const std::string& bankMessage() const { return m_message; }
    const std::string& bankCode() const { return m_code; }
    bool bankError() const { return m_severity == "ERROR"; }
    // Moves the accounts out, leaving the builder without them; it is called once, at the end.
    std::vector<StatementAccount> takeAccounts() { return std::move(m_accounts); }

private:
    void transactionLeaf(const std::string& name, std::string value) {
        // Fields of the parts inside a transaction (the payee's address, the account a
        // transfer goes to, a currency) are not the transaction's own.
        bool inPayee = false;
        // Walks from the innermost open element up to the transaction's STMTTRN; a leaf under a
        // destination account or a currency is dropped, and under PAYEE only NAME is kept, as
        // payeeName.
        for (auto it = m_stack.rbegin(); it != m_stack.rend() && it->name != "STMTTRN"; ++it) {
            if (it->name == "PAYEE")
                inPayee = true;
            else if (it->name == "BANKACCTTO" || it->name == "CCACCTTO" || it->name == "CURRENCY" ||
                     it->name == "ORIGCURRENCY")
                return;
        }
        RawTransaction& t = m_transaction;
        if (inPayee) {
            if (name == "NAME")
                t.payeeName = std::move(value);
            return;
        }
        // A field given twice keeps its last value.
        if (name == "TRNTYPE") {
            t.type = std::move(value);
        } else if (name == "DTPOSTED") {
            t.posted = std::move(value);
            t.hasPosted = true;
        } else if (name == "DTUSER") {
            t.user = std::move(value);
            t.hasUser = true;
        } else if (name == "TRNAMT") {
            t.amount = std::move(value);
            t.hasAmount = true;
        } else if (name == "FITID") {
            t.fitId = std::move(value);
        } else if (name == "CHECKNUM") {
            t.checkNumber = std::move(value);
        } else if (name == "REFNUM") {
            t.refNumber = std::move(value);
        } else if (name == "NAME") {
            t.name = std::move(value);
        } else if (name == "EXTDNAME") {
            t.extendedName = std::move(value);
        } else if (name == "MEMO") {
            t.memo = std::move(value);
        }
    }

    // Pops up to and including the named element and reports each popped one to closed(), so inner
    // transactions and statements finish first; if the name is not open, the stack is emptied.
    void closeTo(std::string_view name) {
        while (!m_stack.empty()) {
            const OpenTag tag = m_stack.back();
            m_stack.pop_back();
            closed(tag.name);
            if (tag.name == name)
                break;
        }
    }

    void closed(const std::string& name) {
        // The m_inTransaction guard keeps a STMTTRN outside any statement from adding a line.
        if (name == "STMTTRN" && m_inTransaction) {
            m_inTransaction = false;
            m_statement.lines.push_back(finishLine(m_transaction));
        } else if ((name == "STMTRS" || name == "CCSTMTRS") && m_inStatement) {
            // A transaction still marked open when its statement ends is finished here, so its
            // line is not lost.
            if (m_inTransaction) {
                m_inTransaction = false;
                m_statement.lines.push_back(finishLine(m_transaction));
            }
            m_inStatement = false;
            finishStatement();
        }
    }

    void finishStatement() {
        ++m_statements;
        RawStatement& raw = m_statement;
        // The id is "bankId/accountId" when both are given, cut to kStatementTextLimit.
        std::string id = raw.accountId;
        if (!raw.bankId.empty() && !id.empty())
            id = raw.bankId + "/" + id;
        id = id.substr(0, kStatementTextLimit);
        StatementAccount* account = nullptr;
        // The "C" or "B" prefix keeps a credit card and a bank account with the same id apart.
        const std::string key = std::string(raw.creditCard ? "C" : "B") + id;
        // An empty id never merges: each such statement becomes an account of its own.
        if (const auto found = m_accountIndex.find(key);
            !id.empty() && found != m_accountIndex.end())
            account = &m_accounts[found->second];
        if (!account) {
            m_accountIndex[key] = m_accounts.size();
            m_accounts.emplace_back();
            // The pointer is taken after emplace_back and used before m_accounts grows again.
            account = &m_accounts.back();
            account->id = id;
            account->description = accountDescription(raw, raw.accountId);
            account->creditCard = raw.creditCard;
        }
        for (StatementLine& line : raw.lines)
            account->lines.push_back(std::move(line));
        if (raw.hasBalance) {
            const AmountReading amount =
                ReadStatementAmount(trim(raw.balanceAmount), DecimalMark::Auto);
            Date date;
            std::string error;
            // When the date does not read, the default Date is compared below.
            ReadOfxDate(raw.balanceDate, date, error); // an unknown date leaves it 0
            // Several statements of one account: the newest balance is the closing one.
            if (amount.ok() && (!account->hasLedgerBalance || account->ledgerDate <= date)) {
                account->hasLedgerBalance = true;
                account->ledgerBalance = amount.cents;
                account->ledgerDate = date;
            }
        }
    }

    std::vector<OpenTag> m_stack;
    bool m_sawOfx = false;
    OpenTag m_first;
    bool m_sawInvestment = false;
    bool m_inStatement = false;
    bool m_inTransaction = false;
    int m_statements = 0;
    RawStatement m_statement;
    RawTransaction m_transaction;
    std::vector<StatementAccount> m_accounts;
    std::map<std::string, std::size_t> m_accountIndex; // by kind and id: a file may hold many
    std::string m_severity, m_code, m_message;
};

// The element an unfinished file stopped in, for the message: the innermost one of the
// statement's structure (an empty SGML element taken for a parent is no help to the user).
const OpenTag& stoppedIn(const std::vector<OpenTag>& stack) {
    // The elements of a statement's structure, searched from the innermost open one outward.
    static const char* const kKnown[] = {"STMTTRN",        "BANKTRANLIST", "LEDGERBAL",
                                         "STMTRS",         "CCSTMTRS",     "STMTTRNRS",
                                         "CCSTMTTRNRS",    "BANKMSGSRSV1", "CREDITCARDMSGSRSV1",
                                         "SIGNONMSGSRSV1", "OFX"};
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        for (const char* known : kKnown)
            if (it->name == known)
                return *it;
    // With none of them open, the innermost tag is named; the caller only calls this with open
    // tags left.
    return stack.back();
}

} // namespace

StatementReadResult ReadOfx(std::string_view bytes) {
    StatementReadResult result;
    result.format = StatementFormat::Ofx;
    result.statement.format = StatementFormat::Ofx;

    std::string converted;
    TextEncoding declared = TextEncoding::Utf8;
    // When Utf16ToUtf8 converts the bytes, the converted text is read and no declaration is
    // consulted.
    if (Utf16ToUtf8(bytes, converted)) {
        bytes = converted;
    } else {
        declared = declaredEncoding(bytes);
    }
    const TextEncoding encoding = EffectiveEncoding(bytes, declared);
    const std::string text = DecodeToUtf8(bytes, encoding);
    // Lines that are not valid UTF-8 are listed only for unconverted bytes read as UTF-8.
    if (encoding == TextEncoding::Utf8 && converted.empty() && !IsValidUtf8(bytes))
        result.undecodedLines = LinesNotUtf8(bytes);

    Tokenizer tokens(text);
    OfxBuilder builder;
    Token token = tokens.take();
    // Updated from every token, including gathered text, so the messages below point where the
    // file stopped.
    int lastLine = 1; // of the last thing read, where reading stopped
    while (token.kind != TokenKind::Eof) {
        lastLine = token.lastLine;
        if (token.kind == TokenKind::End) {
            builder.end(token.name);
            token = tokens.take();
            continue;
        }
        if (token.kind == TokenKind::Text) {
            token = tokens.take(); // text outside a value: header lines, blanks
            continue;
        }
        // A start tag: a value follows (an element of SGML that needs no end tag), or its end
        // tag at once (an empty element), or other tags (an element that holds others).
        const Token start = token;
        std::string value;
        token = tokens.take();
        // Consecutive text tokens form one value: "<NAME>A<![CDATA[&]]>B" gives "A&amp;B", which
        // is later decoded to "A&B".
        while (token.kind == TokenKind::Text) {
            lastLine = token.lastLine;
            if (value.size() < kValueLimit)
                value += token.text;
            token = tokens.take();
        }
        const std::string_view trimmed = trim(value);
        // A non-empty value makes the start tag a leaf, which is never pushed; its XML end tag, if
        // next, is consumed here, and any other tag stays in token for the next round.
        if (!trimmed.empty()) {
            builder.leaf(start.name, std::string(trimmed));
            if (token.kind == TokenKind::End && token.name == start.name)
                token = tokens.take();
        } else if (token.kind == TokenKind::End && token.name == start.name) {
            // Empty: as a value it says nothing; as an element of others (<OFX></OFX>) it
            // still opens and closes.
            builder.start(start.name, start.line);
            builder.end(start.name);
            token = tokens.take();
        } else {
            builder.start(start.name, start.line);
            // The depth is checked right after each push, so a file nesting deeper than
            // kDepthLimit ends the read at once.
            if (builder.depthExceeded()) {
                result.error = "line " + std::to_string(start.line) +
                               ": the OFX elements nest far too deeply; this is no statement a "
                               "bank would send.";
                return result;
            }
        }
    }

    const std::string where = "line " + std::to_string(lastLine) + ": ";
    // With no <OFX>, the message names the file's first element if it had one, and otherwise says
    // that only a header was read.
    if (!builder.sawOfx()) {
        const OpenTag& first = builder.first();
        result.error =
            first.name.empty()
                ? where + "the file ends before its <OFX> element begins; it holds an OFX "
                          "header only (it may be cut short)."
                : "line " + std::to_string(first.line) + ": the file's first element is <" +
                      first.name + ">, and it has no <OFX> element: this is no OFX statement.";
        return result;
    }
    // Any element still open means the file was cut short; stoppedIn picks the element to name.
    if (!builder.openTags().empty()) {
        const OpenTag& open = stoppedIn(builder.openTags());
        result.error = where + "the OFX file ends inside <" + open.name + "> (opened on line " +
                       std::to_string(open.line) +
                       "): it seems cut short; download the statement again.";
        return result;
    }
    if (builder.statements() == 0) {
        // With no statement, the bank's own error is reported first (its message, else its code),
        // then an investment-only file, then a plain absence.
        if (builder.bankError() && !builder.bankMessage().empty())
            result.error = where + "the file holds no statement; the bank's server says: \"" +
                           builder.bankMessage() + "\".";
        else if (builder.bankError())
            result.error =
                where +
                "the file holds no statement; the bank's server reports "
                "error " +
                (builder.bankCode().empty() ? std::string("(no code)") : builder.bankCode()) + ".";
        else if (builder.sawInvestment())
            result.error = where + "the file holds an investment statement only; a bank or "
                                   "credit card statement was expected.";
        else
            result.error = where + "the OFX file holds no bank or credit card statement.";
        return result;
    }
    result.statement.accounts = builder.takeAccounts();
    return result;
}

} // namespace corvane

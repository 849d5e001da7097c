#include "core/store/TextFold.h"

#include "core/store/Cp1252.h"

#include <sqlite3.h>

namespace zb {

const std::array<unsigned char, 256>& Cp1252FoldTable()
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t {};
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] = static_cast<unsigned char>(b);
        for (int b = 1; b < 256; ++b) {
            const QString upper = DecodeCp1252(QByteArray(1, char(b)));
            const QChar c = upper.at(0);
            const QChar low = c.toLower();
            // Only a pair that goes both ways: 'ß' or 'µ' have no capital
            // here, and a lower-case form outside the code page cannot be
            // stored.
            if (low == c || low.toUpper() != c)
                continue;
            QByteArray lowByte;
            if (EncodeCp1252(QString(low), lowByte))
                t[size_t(b)] = static_cast<unsigned char>(lowByte.at(0));
        }
        return t;
    }();
    return table;
}

QString FoldCp1252Text(const QString& text)
{
    const auto& table = Cp1252FoldTable();
    QString out = text;
    for (QChar& c : out) {
        QByteArray byte;
        if (!EncodeCp1252(QString(c), byte))
            continue;
        const unsigned char folded = table[static_cast<unsigned char>(byte.at(0))];
        if (folded != static_cast<unsigned char>(byte.at(0)))
            c = DecodeCp1252(reinterpret_cast<const char*>(&folded), 1).at(0);
    }
    return out;
}

namespace {

// LIKE over the stored Windows-1252 bytes: '%' any run of characters, '_'
// exactly one, every other character compared after folding. One byte is
// one character here, which the engine's own LIKE (reading the bytes as
// UTF-8) does not know: there every accented letter followed by a plain one
// reads as the same replacement character, so "ö" would find "Ärger".
bool likeMatch(const unsigned char* pat, int pn, const unsigned char* txt, int tn)
{
    const auto& fold = Cp1252FoldTable();
    int p = 0, t = 0;
    int starP = -1, starT = 0;
    while (t < tn) {
        if (p < pn && pat[p] == '%') {
            starP = ++p;
            starT = t;
            continue;
        }
        if (p < pn && (pat[p] == '_' || fold[pat[p]] == fold[txt[t]])) {
            ++p;
            ++t;
            continue;
        }
        if (starP < 0)
            return false;
        // Let the last '%' take one character more and try again.
        p = starP;
        t = ++starT;
    }
    while (p < pn && pat[p] == '%')
        ++p;
    return p == pn;
}

void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* pat = sqlite3_value_text(argv[0]);
    const int pn = sqlite3_value_bytes(argv[0]);
    const auto* txt = sqlite3_value_text(argv[1]);
    const int tn = sqlite3_value_bytes(argv[1]);
    if (!pat || !txt) {
        sqlite3_result_error_nomem(context);
        return;
    }
    sqlite3_result_int(context, likeMatch(pat, pn, txt, tn) ? 1 : 0);
}

} // namespace

int RegisterTextFold(sqlite3* db)
{
    // Built before the first statement can need it, not inside the engine.
    Cp1252FoldTable();
    return sqlite3_create_function_v2(db, "zb_like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, likeFunction, nullptr, nullptr, nullptr);
}

} // namespace zb

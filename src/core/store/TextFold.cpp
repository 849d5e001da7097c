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
// The byte map of one letters argument: kept by the engine with the
// statement while the argument stays the same bound value.
struct FoldMap {
    unsigned char to[256];
};

void freeFoldMap(void* p)
{
    sqlite3_free(p);
}

void fillFoldMap(FoldMap& map, sqlite3_value* letters)
{
    bool wanted[256] = {};
    const auto* l = sqlite3_value_text(letters);
    const int n = l ? sqlite3_value_bytes(letters) : 0;
    for (int i = 0; i < n; ++i)
        wanted[l[i]] = true;
    const auto& table = Cp1252FoldTable();
    for (int b = 0; b < 256; ++b)
        map.to[b] = wanted[table[size_t(b)]] ? table[size_t(b)] : static_cast<unsigned char>(b);
}

const FoldMap* keptFoldMap(sqlite3_context* context, sqlite3_value* letters)
{
    if (auto* known = static_cast<const FoldMap*>(sqlite3_get_auxdata(context, 1)))
        return known;
    auto* map = static_cast<FoldMap*>(sqlite3_malloc(int(sizeof(FoldMap))));
    if (!map)
        return nullptr;
    fillFoldMap(*map, letters);
    // The engine frees the map at once when it cannot keep it; ask again.
    sqlite3_set_auxdata(context, 1, map, freeFoldMap);
    return static_cast<const FoldMap*>(sqlite3_get_auxdata(context, 1));
}

void foldFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const FoldMap* map = keptFoldMap(context, argv[1]);
    FoldMap once;
    if (!map) {
        // Not kept (or no memory for it): built for this call alone.
        fillFoldMap(once, argv[1]);
        map = &once;
    }
    const auto* in = sqlite3_value_text(argv[0]);
    const int size = sqlite3_value_bytes(argv[0]);
    if (!in) {
        sqlite3_result_error_nomem(context);
        return;
    }
    // Short texts (every booking column) fold on the stack.
    unsigned char local[256];
    unsigned char* out = size <= int(sizeof local) ? local : static_cast<unsigned char*>(sqlite3_malloc(size));
    if (!out) {
        sqlite3_result_error_nomem(context);
        return;
    }
    for (int i = 0; i < size; ++i)
        out[i] = map->to[in[i]];
    if (out == local)
        sqlite3_result_text(context, reinterpret_cast<const char*>(out), size, SQLITE_TRANSIENT);
    else
        sqlite3_result_text(context, reinterpret_cast<const char*>(out), size, sqlite3_free);
}
} // namespace

int RegisterTextFold(sqlite3* db)
{
    // Built before the first statement can need it, not inside the engine.
    Cp1252FoldTable();
    return sqlite3_create_function_v2(db, "zb_fold", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, foldFunction, nullptr, nullptr, nullptr);
}

} // namespace zb

// Reading bank statements: camt.053 in the versions banks deliver, MT940
// with the German purpose subfields, and files that must be refused. Every
// statement here is written by the test itself.

#include "TestMain.h"
#include "core/bank/Kontoauszug.h"
#include "core/bank/Mt940.h"
#include "core/bank/ZipArchiv.h"
#include "core/store/StoreError.h"

#include <QTemporaryDir>
#include <zlib.h>

using namespace zb;

namespace {

// Checks that bank statements are read correctly and that bad input is refused with a readable
// reason. The inputs are camt.053 XML in several versions, MT940 text and ZIP archives, all built
// in memory by the helpers `Camt` and `Zip`. Every case goes through `LeseKontoauszugDaten`, or
// `LeseKontoauszugDatei` for files on disk. Refusals are caught as `EStoreError` by `Grund` and
// compared by prefix and keyword. Each `*_data` slot supplies rows to the slot of the same name,
// which reads them back with `QFETCH`.
struct TCamtUmsatz {
    QString betrag;      // "119.00"
    QString richtung;    // CRDT / DBIT
    QString status;      // BOOK / PDNG / INFO
    QString datum;       // 2026-03-02
    QString name;        // the other party
    QString iban;
    QString zweck;       // one <Ustrd> per line break
    QString referenz;    // AcctSvcrRef, may be empty
};

// A camt.053 statement of the given version (2, 4 or 8). Versions up to
// .07 write the status as text, .08 as <Sts><Cd>; .08 puts the party name
// into <Pty>.
QByteArray Camt(int version, const QList<TCamtUmsatz>& umsaetze)
{
    // The version is padded to two digits, so 2 becomes "02" and 8 becomes "08". This gives the
    // namespace suffix that `camt_versions` later expects back as `Format`.
    const QString v = QStringLiteral("%1").arg(version, 2, 10, QLatin1Char('0'));
    // The header fixes the statement's own IBAN, which the tests expect as `Konto` and inside
    // `ref:` import references.
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.%1\">"
                               "<BkToCstmrStmt><GrpHdr><MsgId>M1</MsgId></GrpHdr><Stmt><Id>S1</Id>"
                               "<Acct><Id><IBAN>DE02120300000000202051</IBAN></Id></Acct>")
                    .arg(v);
    for (const TCamtUmsatz& u : umsaetze) {
        // A credit names the debtor as the other party and a debit names the creditor. `partei`
        // also prefixes the account element, so "Dbtr" yields `DbtrAcct`.
        const bool credit = u.richtung == QLatin1String("CRDT");
        const QString partei = credit ? QStringLiteral("Dbtr") : QStringLiteral("Cdtr");
        const QString name = version >= 8 ? QStringLiteral("<%1><Pty><Nm>%2</Nm></Pty></%1>").arg(partei, u.name.toHtmlEscaped())
                                          : QStringLiteral("<%1><Nm>%2</Nm></%1>").arg(partei, u.name.toHtmlEscaped());
        QString zweck;
        // Each line of the purpose becomes its own `Ustrd`. "Rechnung 2026-017\nvom 20.02.2026"
        // gives two elements, which the reader must join with one space.
        for (const QString& z : u.zweck.split(QLatin1Char('\n')))
            zweck += QStringLiteral("<Ustrd>%1</Ustrd>").arg(z.toHtmlEscaped());
        // `%2` (the amount) fills both the entry amount and the `EndToEndId`, and `%5` fills both
        // booking and value date. The transaction detail amount is always 999.99, so a reader that
        // took it instead of the entry amount would fail. The first `arg()` fills only `%1` to
        // `%9`, which is why the purpose goes into `%10` by a second `arg()` call.
        x += QStringLiteral("<Ntry>%1<Amt Ccy=\"EUR\">%2</Amt><CdtDbtInd>%3</CdtDbtInd>%4"
                            "<BookgDt><Dt>%5</Dt></BookgDt><ValDt><Dt>%5</Dt></ValDt>%6"
                            "<NtryDtls><TxDtls><Refs><EndToEndId>E2E-%2</EndToEndId></Refs>"
                            "<AmtDtls><TxAmt><Amt Ccy=\"EUR\">999.99</Amt></TxAmt></AmtDtls>"
                            "<RltdPties>%7<%8Acct><Id><IBAN>%9</IBAN></Id></%8Acct></RltdPties>"
                            "<RmtInf>%10</RmtInf></TxDtls></NtryDtls></Ntry>")
                 .arg(u.referenz.isEmpty() ? QString() : QStringLiteral("<NtryRef>x</NtryRef>"), u.betrag, u.richtung,
                      version >= 8 ? QStringLiteral("<Sts><Cd>%1</Cd></Sts>").arg(u.status)
                                   : QStringLiteral("<Sts>%1</Sts>").arg(u.status),
                      u.datum,
                      u.referenz.isEmpty() ? QString() : QStringLiteral("<AcctSvcrRef>%1</AcctSvcrRef>").arg(u.referenz),
                      name, partei, u.iban)
                 .arg(zweck);
    }
    // Entries are closed directly into the statement; no balance elements are written.
    x += QStringLiteral("</Stmt></BkToCstmrStmt></Document>\n");
    // Encoded as UTF-8 to match the declaration, so umlauts in names come back unchanged.
    return x.toUtf8();
}

// One archive entry. `packen` chooses raw deflate (method 8) or stored data (method 0).
struct TZipTeil {
    QByteArray name;
    QByteArray daten;
    bool packen = true;
    // A size given here replaces the real uncompressed size in both headers, while the CRC still
    // covers the real data.
    qint64 angegebeneGroesse = -1;   // a lie in the directory, when >= 0
};

// A ZIP archive as a bank's download would be: local headers, data (raw
// deflate or stored), central directory and its end record.
QByteArray Zip(const QList<TZipTeil>& teile)
{
    // ZIP fields are little-endian. `u32` writes the low 16 bits first, then the high 16 bits.
    auto u16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](QByteArray& b, quint32 v) { u16(b, quint16(v & 0xFFFF)); u16(b, quint16(v >> 16)); };
    QByteArray zip, verzeichnis;
    for (const TZipTeil& t : teile) {
        QByteArray gepackt = t.daten;
        if (t.packen) {
            // Negative window bits give raw deflate without a zlib header, as ZIP method 8 holds
            // it. The buffer is sized by `deflateBound`, so a single `Z_FINISH` call completes,
            // and the buffer is then cut to `total_out`.
            z_stream z{};
            deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
            gepackt.resize(qsizetype(deflateBound(&z, uLong(t.daten.size()))));
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(t.daten.constData()));
            z.avail_in = uInt(t.daten.size());
            z.next_out = reinterpret_cast<Bytef*>(gepackt.data());
            z.avail_out = uInt(gepackt.size());
            deflate(&z, Z_FINISH);
            gepackt.resize(qsizetype(z.total_out));
            deflateEnd(&z);
        }
        // The CRC is taken over the unpacked data, whether the entry is packed or not.
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(t.daten.constData()), uInt(t.daten.size())));
        const quint32 groesse = quint32(t.angegebeneGroesse >= 0 ? t.angegebeneGroesse : t.daten.size());
        // The local header's offset is kept for this entry's central directory record.
        const quint32 offset = quint32(zip.size());
        // Local header: signature, version needed 20, flags 0, method, then time and date 0, then
        // CRC, packed size, unpacked size, name length and extra length 0. That is 30 bytes before
        // the name.
        u32(zip, 0x04034b50); u16(zip, 20); u16(zip, 0); u16(zip, t.packen ? 8 : 0); u16(zip, 0); u16(zip, 0);
        u32(zip, crc); u32(zip, quint32(gepackt.size())); u32(zip, groesse); u16(zip, quint16(t.name.size())); u16(zip, 0);
        zip += t.name;
        zip += gepackt;
        // Central directory record with the same CRC and sizes. After the name length come extra,
        // comment, disk, internal and external attributes (all 0), then the local header offset.
        u32(verzeichnis, 0x02014b50); u16(verzeichnis, 20); u16(verzeichnis, 20); u16(verzeichnis, 0);
        u16(verzeichnis, t.packen ? 8 : 0); u16(verzeichnis, 0); u16(verzeichnis, 0); u32(verzeichnis, crc);
        u32(verzeichnis, quint32(gepackt.size())); u32(verzeichnis, groesse); u16(verzeichnis, quint16(t.name.size()));
        u16(verzeichnis, 0); u16(verzeichnis, 0); u16(verzeichnis, 0); u16(verzeichnis, 0); u32(verzeichnis, 0);
        u32(verzeichnis, offset);
        verzeichnis += t.name;
    }
    // The end record gives disk numbers 0, the entry count twice (this disk and total), the
    // directory size, its start offset, and comment length 0.
    const quint32 vzAnfang = quint32(zip.size());
    zip += verzeichnis;
    u32(zip, 0x06054b50); u16(zip, 0); u16(zip, 0); u16(zip, quint16(teile.size())); u16(zip, quint16(teile.size()));
    u32(zip, quint32(verzeichnis.size())); u32(zip, vzAnfang); u16(zip, 0);
    return zip;
}

// Smallest MT940 with one credit of 10,00, which reads back as 1000 cents.
const QByteArray kKleinerMt940 = ":20:X\r\n:25:12030000/202051\r\n:60F:C260101EUR0,00\r\n"
                                 ":61:260105C10,00NTRFNONREF\r\n:86:Zins\r\n-\r\n";

// Returns the error text, or an empty string when reading succeeds, so a row whose file is not
// refused fails the `startsWith` check. The name "auszug.dat" is what the messages must quote.
QString Grund(const QByteArray& daten)
{
    try {
        LeseKontoauszugDaten(daten, QStringLiteral("auszug.dat"));
    } catch (const EStoreError& e) {
        return e.Text();
    }
    return QString();
}

} // namespace

// The private slots are run by QtTest.
class TestBankStatement : public QObject {
    Q_OBJECT
private slots:
    void camt_versions_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow(".02") << 2;
        QTest::newRow(".04") << 4;
        QTest::newRow(".08") << 8;
    }
    void camt_versions()
    {
        QFETCH(int, version);
        const QByteArray xml = Camt(version, {
            {"1190.50", "CRDT", "BOOK", "2026-03-02", "Müller & Söhne GmbH", "DE44500105175407324931",
             "Rechnung 2026-017\nvom 20.02.2026", "REF-1"},
            {"35.7", "DBIT", "BOOK", "2026-03-03", "Stadtwerke", "DE89370400440532013000", "Abschlag März", ""},
            {"12.00", "DBIT", "PDNG", "2026-03-04", "Vorgemerkt", "DE89370400440532013000", "noch offen", ""},
        });
        // Only the first statement is examined; a single XML document is expected to give exactly
        // one.
        const TKontoauszug a = LeseKontoauszugDaten(xml, QStringLiteral("camt.xml")).first();
        QCOMPARE(a.Format, QStringLiteral("camt.053.001.%1").arg(version, 2, 10, QLatin1Char('0')));
        QCOMPARE(a.Konto, QStringLiteral("DE02120300000000202051"));
        // Of the three entries, only the two BOOK entries are listed; the PDNG entry is only
        // counted in `NichtGebucht`.
        QCOMPARE(a.Umsaetze.size(), 2);
        QCOMPARE(a.NichtGebucht, 1);

        // "1190.50" gives 119050 cents.
        const TKontoumsatz& ein = a.Umsaetze.at(0);
        QVERIFY(ein.Gutschrift);
        QCOMPARE(ein.BetragCent, 119050);   // the entry's amount, not the transaction detail's
        QCOMPARE(ein.Buchungsdatum, QDate(2026, 3, 2));
        QCOMPARE(ein.Name, QStringLiteral("Müller & Söhne GmbH"));
        QCOMPARE(ein.Iban, QStringLiteral("DE44500105175407324931"));
        // The two `Ustrd` lines are joined with one space.
        QCOMPARE(ein.Verwendungszweck, QStringLiteral("Rechnung 2026-017 vom 20.02.2026"));
        QCOMPARE(ein.BankReferenz, QStringLiteral("REF-1"));
        // With an `AcctSvcrRef` the reference is "ref:", the statement IBAN, ":" and the bank's
        // reference.
        QCOMPARE(ein.ImportReferenz, QStringLiteral("ref:DE02120300000000202051:REF-1"));

        const TKontoumsatz& aus = a.Umsaetze.at(1);
        QVERIFY(!aus.Gutschrift);
        // "35.7", with a single decimal, still gives 3570 cents.
        QCOMPARE(aus.BetragCent, 3570);
        QCOMPARE(aus.Name, QStringLiteral("Stadtwerke"));   // the payee of a debit
        // Without a bank reference a "sha:" reference is derived instead.
        QVERIFY(aus.ImportReferenz.startsWith(QLatin1String("sha:")));
    }

    // Reading the same file twice gives the same references, so a second
    // import finds every entry; two equal payments of one day stay two.
    void importReferences_stableAndUnique()
    {
        const TCamtUmsatz gleich{"50.00", "DBIT", "BOOK", "2026-03-05", "Kiosk", "DE89370400440532013000", "Porto", ""};
        // The first two entries are identical. The third differs only by its date.
        const QByteArray xml = Camt(2, {gleich, gleich, {"50.00", "DBIT", "BOOK", "2026-03-06", "Kiosk",
                                                          "DE89370400440532013000", "Porto", ""}});
        const TKontoauszug a = LeseKontoauszugDaten(xml, QStringLiteral("a.xml")).first();
        const TKontoauszug b = LeseKontoauszugDaten(xml, QStringLiteral("a.xml")).first();
        QCOMPARE(a.Umsaetze.size(), 3);
        QSet<QString> refs;
        for (int i = 0; i < a.Umsaetze.size(); ++i) {
            // Two reads of the same bytes must give the same reference at each position.
            QCOMPARE(a.Umsaetze.at(i).ImportReferenz, b.Umsaetze.at(i).ImportReferenz);
            refs.insert(a.Umsaetze.at(i).ImportReferenz);
        }
        // Three distinct references: the two identical payments on 5 March must not collapse into
        // one.
        QCOMPARE(refs.size(), 3);
    }

    void mt940()
    {
        // The :86: purpose is broken inside subfield ?21 ("Rechn" / "ung"),
        // the name runs over ?32 and ?33, SEPA keywords frame the purpose,
        // and the second entry is booked on 31 December with value date in
        // January.
        const QByteArray mt =
            ":20:STARTUMSE\r\n"
            ":25:12030000/202051\r\n"
            ":28C:00001/001\r\n"
            ":60F:C251230EUR1000,00\r\n"
            ":61:2601020102CR1190,50NTRFNONREF//B6A02-0001\r\n"
            ":86:166?00GUTSCHRIFT?109310?20EREF+RG-17?21SVWZ+Rechn\r\n"
            "ung 2026-017 Mül?22ler?30BYLADEM1001?31DE44500105175407324931\r\n"
            "?32Müller & Söhne Handels?33gesellschaft mbH\r\n"
            ":61:2601021231DR35,70NDDTNONREF\r\n"
            "Abschlag\r\n"
            ":86:105?00LASTSCHRIFT?20Abschlag Strom?32Stadtwerke\r\n"
            ":62F:C260102EUR2154,80\r\n"
            "-\r\n";
        // The text is turned into Latin-1 bytes. The name checks with "Müller" therefore require
        // the reader to decode MT940 as Latin-1.
        const TKontoauszug a = LeseKontoauszugDaten(QString::fromUtf8(mt).toLatin1(), QStringLiteral("mt.sta")).first();
        QCOMPARE(a.Format, QStringLiteral("MT940"));
        QCOMPARE(a.Konto, QStringLiteral("12030000/202051"));
        QCOMPARE(a.Umsaetze.size(), 2);

        const TKontoumsatz& ein = a.Umsaetze.at(0);
        QVERIFY(ein.Gutschrift);
        QCOMPARE(ein.BetragCent, 119050);
        // Value date 260102 with entry date 0102 gives 2 January 2026.
        QCOMPARE(ein.Buchungsdatum, QDate(2026, 1, 2));
        // "Rechn" and "ung" join without a space across the line break, and `?22` "ler" continues
        // "Mül". "SVWZ+" is dropped, and "EREF+RG-17" goes to `EndToEndId`.
        QCOMPARE(ein.Verwendungszweck, QStringLiteral("Rechnung 2026-017 Müller"));
        QCOMPARE(ein.EndToEndId, QStringLiteral("RG-17"));
        QCOMPARE(ein.Name, QStringLiteral("Müller & Söhne Handelsgesellschaft mbH"));
        QCOMPARE(ein.Iban, QStringLiteral("DE44500105175407324931"));
        QCOMPARE(ein.Buchungstext, QStringLiteral("GUTSCHRIFT"));
        // The bank reference is the part after "//" in the `:61:` line.
        QCOMPARE(ein.BankReferenz, QStringLiteral("B6A02-0001"));

        const TKontoumsatz& aus = a.Umsaetze.at(1);
        QVERIFY(!aus.Gutschrift);
        QCOMPARE(aus.BetragCent, 3570);
        QCOMPARE(aus.Valuta, QDate(2026, 1, 2));
        // Entry date 1231 with value date 2026-01-02 is placed in December 2025, the year before
        // the value date.
        QCOMPARE(aus.Buchungsdatum, QDate(2025, 12, 31));
        QCOMPARE(aus.Name, QStringLiteral("Stadtwerke"));
        // `?20` holds no SEPA keywords, so its text is kept as it is.
        QCOMPARE(aus.Verwendungszweck, QStringLiteral("Abschlag Strom"));
        // NONREF with no "//" part leaves no bank reference, so a hash-based reference is used.
        QVERIFY(aus.ImportReferenz.startsWith(QLatin1String("sha:")));
    }

    void sepaPurpose_data()
    {
        QTest::addColumn<QString>("zweck");
        QTest::addColumn<QString>("erwartet");
        QTest::addColumn<QString>("eref");
        QTest::newRow("no keywords") << "Miete Maerz" << "Miete Maerz" << "";
        QTest::newRow("purpose between keywords")
            << "EREF+A1 MREF+M-9 CRED+DE98ZZZ09999999999 SVWZ+Beitrag 2026 ABWA+Verein" << "Beitrag 2026" << "A1";
        // Text before the first keyword is taken as the purpose when no SVWZ+ is present.
        QTest::newRow("text before the first keyword, no SVWZ") << "Lohn EREF+X" << "Lohn" << "X";
    }
    void sepaPurpose()
    {
        QFETCH(QString, zweck);
        QFETCH(QString, erwartet);
        QFETCH(QString, eref);
        QString e2e;
        // Returns the purpose and writes the EREF+ value through the pointer, or an empty string
        // when there is none.
        QCOMPARE(SepaVerwendungszweck(zweck, &e2e), erwartet);
        QCOMPARE(e2e, eref);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("daten");
        QTest::addColumn<QString>("grund");
        // Both entity rows expect the document type declaration to be named as the reason,
        // whatever the entity does.
        QTest::newRow("entity expansion")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                          "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><x>&b;</x></Document>")
            << "Dokumenttyp-Deklaration";
        QTest::newRow("external entity")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                          "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">&e;</Document>")
            << "Dokumenttyp-Deklaration";
        // A camt.054 namespace is not accepted as a statement.
        QTest::newRow("other message") << QByteArray("<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.054.001.02\"/>")
                                       << "kein Kontoauszug im Format camt.053";
        QTest::newRow("broken xml")
            << QByteArray("<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><Stmt>") << "fehlerhaft";
        // Amounts must have at most two decimals, so 1.005 is refused rather than rounded.
        QTest::newRow("amount with three decimals")
            << Camt(2, {{"1.005", "CRDT", "BOOK", "2026-03-02", "A", "DE1", "x", ""}}) << "keine gültige Zahl";
        // Fourteen integer digits are refused as too large.
        QTest::newRow("amount too large")
            << Camt(2, {{"12345678901234.00", "CRDT", "BOOK", "2026-03-02", "A", "DE1", "x", ""}})
            << "keine gültige Zahl";
        // Any direction other than CRDT or DBIT is refused.
        QTest::newRow("no direction") << Camt(2, {{"1.00", "XXXX", "BOOK", "2026-03-02", "A", "DE1", "x", ""}})
                                      << "Gutschrift";
        QTest::newRow("mt940 amount") << QByteArray(":20:X\n:25:1/2\n:61:260102C1a,00NTRFNONREF\n") << "Zeile 3";
        // Month 13 in 261302 is refused as an invalid value date.
        QTest::newRow("mt940 date") << QByteArray(":20:X\n:25:1/2\n:61:261302C1,00NTRFNONREF\n") << "Valutadatum";
        QTest::newRow("plain text") << QByteArray("Datum;Betrag\n01.02.2026;5,00\n") << "Format wurde nicht erkannt";
        // Whitespace alone counts as an empty file.
        QTest::newRow("empty") << QByteArray(" \n") << "leer";
    }
    void refused()
    {
        QFETCH(QByteArray, daten);
        QFETCH(QString, grund);
        const QString text = Grund(daten);
        // Every statement refusal starts with this fixed sentence naming the file, then adds the
        // reason.
        QVERIFY2(text.startsWith(QLatin1String("Der Kontoauszug \"auszug.dat\" kann nicht gelesen werden")),
                 qPrintable(text));
        QVERIFY2(text.contains(grund), qPrintable(text));
    }

    // A ZIP of two statements gives both; an entry's name is shown without
    // any folder part and is never used as a path.
    void zip_twoStatements()
    {
        const QByteArray camt = Camt(2, {{"1.00", "CRDT", "BOOK", "2026-03-02", "A", "DE1", "x", "R1"}});
        // The first entry is deflated and inside a folder; the second is stored and named with
        // "../". Both must still be read.
        const QByteArray zip = Zip({{"maerz/camt.xml", camt}, {"../april.sta", kKleinerMt940, false}});
        const QList<TKontoauszug> a = LeseKontoauszugDaten(zip, QStringLiteral("auszuege.zip"));
        QCOMPARE(a.size(), 2);
        QCOMPARE(a.at(0).Format, QStringLiteral("camt.053.001.02"));
        QCOMPARE(a.at(0).Umsaetze.size(), 1);
        QCOMPARE(a.at(1).Format, QStringLiteral("MT940"));
        // 10,00 from `kKleinerMt940` gives 1000 cents.
        QCOMPARE(a.at(1).Umsaetze.first().BetragCent, 1000);

        // A broken statement inside names the archive and the entry's own name.
        const QString text = Grund(Zip({{"../../etc/kaputt.xml", "<Document xmlns=\"x\"/>"}}));
        QVERIFY2(text.contains(QLatin1String("\"auszug.dat: kaputt.xml\"")), qPrintable(text));
    }

    void zip_refused_data()
    {
        QTest::addColumn<QByteArray>("zip");
        QTest::addColumn<QString>("grund");
        // 8 MiB of zero bytes deflate to a tiny fraction of that size, so the packing ratio alone
        // must cause refusal.
        const QByteArray nullen(8 * 1024 * 1024, '\0');
        QTest::newRow("bomb: packed far beyond any statement") << Zip({{"a.xml", nullen}}) << "stark gepackt";
        // 300000 bytes unpacked against a claimed 100 must be reported as damage.
        QTest::newRow("bomb: directory claims a small size")
            << Zip({{"a.xml", QByteArray(300000, 'a'), true, 100}}) << "beschädigt";
        // Stored (not packed) 33 MiB, so only the 32 MB entry limit applies, not the ratio check.
        QTest::newRow("entry too large") << Zip({{"a.xml", QByteArray(33 * 1024 * 1024, 'a'), false}}) << "größer als 32 MB";
        // 201 entries, one more than the 200 allowed.
        QTest::newRow("too many entries") << Zip(QList<TZipTeil>(201, TZipTeil{"a.sta", kKleinerMt940, false}))
                                          << "mehr als 200 Dateien";
        // The 30-byte local header plus the 5-byte name "a.sta" put the data at offset 35. Offset
        // 40 is therefore the sixth data byte.
        QByteArray kaputt = Zip({{"a.sta", kKleinerMt940, false}});
        kaputt[40] = 'Y';   // inside the stored data: the checksum no longer fits
        QTest::newRow("checksum") << kaputt << "Prüfsumme";
        // Starts with a local header signature but has no end record to find the directory.
        QTest::newRow("no directory") << QByteArray("PK\x03\x04 abgeschnitten") << "Verzeichnis";
    }
    void zip_refused()
    {
        QFETCH(QByteArray, zip);
        QFETCH(QString, grund);
        const QString text = Grund(zip);
        // ZIP failures use their own prefix, distinct from the statement prefix in `refused`.
        QVERIFY2(text.startsWith(QLatin1String("Das ZIP-Archiv \"auszug.dat\" kann nicht gelesen werden")),
                 qPrintable(text));
        QVERIFY2(text.contains(grund), qPrintable(text));
    }

    void files_refused()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Same pattern as `Grund`, but reading from a path on disk.
        auto grund = [](const QString& pfad) {
            try {
                LeseKontoauszugDatei(pfad);
            } catch (const EStoreError& e) {
                return e.Text();
            }
            return QString();
        };
        QVERIFY(grund(dir.filePath("fehlt.xml")).contains(QLatin1String("nicht vorhanden")));
        // A directory path must be refused as a folder.
        QVERIFY(grund(dir.path()).contains(QLatin1String("Ordner")));
        // `/dev/zero` exists but is a device, not a regular file.
        QVERIFY(grund(QStringLiteral("/dev/zero")).contains(QStringLiteral("keine gewöhnliche Datei")));
        QFile gross(dir.filePath("gross.xml"));
        QVERIFY(gross.open(QIODevice::WriteOnly));
        // `resize` grows the empty file to one byte over `kKontoauszugHoechstgroesse` without
        // writing content. The size check must therefore refuse it by size alone.
        QVERIFY(gross.resize(kKontoauszugHoechstgroesse + 1));
        gross.close();
        QVERIFY(grund(gross.fileName()).contains(QStringLiteral("größer als 32 MB")));
    }
};

ZB_CORE_TEST_MAIN(TestBankStatement)
#include "tst_bankstatement.moc"

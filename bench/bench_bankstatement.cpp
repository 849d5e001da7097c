// Time to read a bank statement of many entries (default 10,000) in each
// format the import takes, as the preview reads it. Prints the median of
// repeated runs, wall clock and CPU time of the process.
//
//   bench_bankstatement [entries [runs]]

#include "core/bank/Kontoauszug.h"

#include "BenchZeit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace zb;

namespace {

void Messen(const char* was, const std::function<void()>& fn, int runs)
{
    const TZeit z = median(fn, runs);
    std::printf("%-40s %8.1f ms wall %8.1f ms CPU\n", was, z.wallMs, z.cpuMs);
}

QByteArray Camt(int n)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                   "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\"><BkToCstmrStmt><Stmt>"
                   "<Acct><Id><IBAN>DE02120300000000202051</IBAN></Id></Acct>";
    for (int i = 0; i < n; ++i) {
        // One entry in three is a credit. Its counterparty is then written as debtor (Dbtr), and
        // for debits as creditor (Cdtr). The same prefix also names the counterparty's account
        // element.
        const bool credit = i % 3 == 0;
        const QByteArray p = credit ? "Dbtr" : "Cdtr";
        // The amount always has two decimals, because 10 + i % 90 runs from 10 to 99; i = 0 gives
        // 10.10. Booking dates have months 01 to 09 and days 10 to 19, so i = 13 gives 2026-05-13.
        // Counterparty names repeat every 400 entries.
        x += "<Ntry><Amt Ccy=\"EUR\">" + QByteArray::number(10 + i % 5000) + "." + QByteArray::number(10 + i % 90)
             + "</Amt><CdtDbtInd>" + (credit ? "CRDT" : "DBIT") + "</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts>"
             + "<BookgDt><Dt>2026-0" + QByteArray::number(1 + i % 9) + "-1" + QByteArray::number(i % 10)
             + "</Dt></BookgDt><ValDt><Dt>2026-01-10</Dt></ValDt><AcctSvcrRef>R" + QByteArray::number(i)
             + "</AcctSvcrRef><NtryDtls><TxDtls><Refs><EndToEndId>E" + QByteArray::number(i)
             + "</EndToEndId></Refs><RltdPties><" + p + "><Pty><Nm>Gegenpartei Nummer " + QByteArray::number(i % 400)
             + " GmbH</Nm></Pty></" + p + "><" + p + "Acct><Id><IBAN>DE8937040044053201" + QByteArray::number(1000 + i % 400)
             + "</IBAN></Id></" + p + "Acct></RltdPties><RmtInf><Ustrd>Rechnung " + QByteArray::number(i)
             + " vom Monat, Kundennummer 12345</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>";
    }
    return x + "</Stmt></BkToCstmrStmt></Document>";
}

QByteArray Mt940(int n)
{
    QByteArray x = ":20:STARTUMSE\r\n:25:12030000/202051\r\n:28C:00001/001\r\n:60F:C251231EUR1000,00\r\n";
    for (int i = 0; i < n; ++i) {
        // This is the same mix as the camt data: C for one entry in three and D otherwise. Amounts
        // use a comma as the decimal sign, and the counterparty name sits on a ?32 line.
        x += ":61:2601100110" + QByteArray(i % 3 == 0 ? "C" : "D") + QByteArray::number(10 + i % 5000) + ","
             + QByteArray::number(10 + i % 90) + "NTRFNONREF\r\n:86:166?00GUTSCHRIFT?20EREF+" + QByteArray::number(i)
             + "?21SVWZ+Rechnung " + QByteArray::number(i) + " vom?22 Monat?31DE8937040044053201"
             + QByteArray::number(1000 + i % 400) + "\r\n?32Gegenpartei Nummer " + QByteArray::number(i % 400) + "\r\n";
    }
    return x + ":62F:C260110EUR2000,00\r\n-\r\n";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
    // Both statements are built once before any timing, so only the reading is measured.
    const QByteArray camt = Camt(n);
    const QByteArray mt = Mt940(n);
    std::printf("%d entries; camt.053 %.1f MB, MT940 %.1f MB; median of %d runs\n", n, camt.size() / 1e6,
                mt.size() / 1e6, runs);
    int gelesen = 0;
    // gelesen is overwritten in every run. The check below compares the count from the last run
    // with n and returns 1 after printing the message if they differ.
    Messen("camt.053.001.08 read", [&] { gelesen = int(LeseKontoauszugDaten(camt, "c.xml").first().Umsaetze.size()); },
           runs);
    if (gelesen != n)
        return std::printf("camt: %d entries read instead of %d\n", gelesen, n), 1;
    Messen("MT940 read", [&] { gelesen = int(LeseKontoauszugDaten(mt, "m.sta").first().Umsaetze.size()); }, runs);
    if (gelesen != n)
        return std::printf("MT940: %d entries read instead of %d\n", gelesen, n), 1;
    return 0;
}

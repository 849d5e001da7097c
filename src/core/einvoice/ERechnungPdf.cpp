// The invoice XML inside a ZUGFeRD/Factur-X PDF, read through poppler's
// C++ interface. The PDF is untrusted: its attachments are looked at in
// memory only, their names are never used as paths (they only pick the
// attachment and appear, cut short, in messages), and the number and size
// of attachments are limited.
//
// poppler runs in a child process of its own (fork, no exec) with limits
// on its memory and CPU time: a PDF built to make the parser loop, crash or
// unpack a stream to gigabytes then ends only the child, and the program
// reports the file as unreadable. The child sends back the chosen XML or
// the German error through a pipe.
//
// Which attachment: Factur-X 1.0 and ZUGFeRD 2.1 name it "factur-x.xml",
// ZUGFeRD 2.0 "zugferd-invoice.xml", an XRechnung carried in a PDF
// "xrechnung.xml" (case ignored). Without such a name, the one XML
// attachment whose root is an invoice is taken.

#include "core/einvoice/ERechnungXml.h"

#include <poppler-document.h>
#include <poppler-embedded-file.h>
#include <poppler-global.h>

#include <QElapsedTimer>
#include <QStringList>
#include <memory>

#include <cerrno>
#include <csignal>
#include <exception>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zb {

namespace {

// More attachments than any invoice PDF carries (one XML, a few documents).
constexpr int kHoechstensAnhaenge = 100;

const char* const kBekannteNamen[] = {"factur-x.xml", "zugferd-invoice.xml", "xrechnung.xml"};

// poppler reports damaged PDFs on stderr; the program reports them itself.
void Still(const std::string&, void*) {}

// An attachment name as text. A PDF text string is UTF-16BE after a byte
// order mark, otherwise PDFDocEncoding (for the names that matter here
// plain ASCII, read as Latin-1). poppler hands it over up to the first zero
// byte, so a UTF-16 name may come cut short; it then matches no known name
// and the attachment is found by its content.
QString AnhangName(const std::string& roh)
{
    if (roh.size() >= 2 && uchar(roh[0]) == 0xFE && uchar(roh[1]) == 0xFF) {
        QString name;
        for (size_t i = 2; i + 1 < roh.size(); i += 2)
            name += QChar(char16_t((uchar(roh[i]) << 8) | uchar(roh[i + 1])));
        return name;
    }
    return QString::fromLatin1(roh.data(), qsizetype(roh.size()));
}

// An attachment name as it may appear in a message: printable, short.
QString NameFuerMeldung(const std::string& roh)
{
    QString name = AnhangName(roh);
    for (QChar& c : name)
        if (!c.isPrint())
            c = QLatin1Char('?');
    return name.size() > 60 ? name.left(60) + QStringLiteral("…") : name;
}

[[noreturn]] void ZuGross(const QString& anzeigeName, const QString& anhang)
{
    ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                    QStringLiteral("der Anhang \"%1\" ist größer als %2 MB.")
                        .arg(anhang)
                        .arg(kERechnungMaxXmlBytes / (1024 * 1024)));
}

// The bytes of an attachment, at most kERechnungMaxXmlBytes.
QByteArray Daten(const poppler::embedded_file& f, const QString& anzeigeName)
{
    const QString name = NameFuerMeldung(f.name());
    // The size the PDF states is only a claim; it saves unpacking an
    // attachment that says it is too large. The unpacked bytes are checked
    // again below.
    if (f.size() > kERechnungMaxXmlBytes)
        ZuGross(anzeigeName, name);
    const poppler::byte_array bytes = f.data();
    if (qint64(bytes.size()) > kERechnungMaxXmlBytes)
        ZuGross(anzeigeName, name);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// True when the bytes are XML whose root is an invoice document; a
// document type declaration or broken XML counts as no invoice here.
bool IstRechnungsXml(const QByteArray& xml)
{
    try {
        return IstERechnungsWurzel(LeseXmlWurzel(xml, QString()));
    } catch (const EStoreError&) {
        return false;
    }
}

// The reading itself, in whichever process runs it.
QByteArray XmlAusPdfLesen(const QByteArray& pdf, const QString& anzeigeName)
{
    poppler::set_debug_error_function(Still, nullptr);
    if (pdf.size() > kERechnungMaxDateiBytes)
        ERechnungFehler(TStoreFault::FileError, anzeigeName,
                        QStringLiteral("die Datei ist größer als %1 MB.").arg(kERechnungMaxDateiBytes / (1024 * 1024)));
    std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(pdf.constData(), int(pdf.size())));
    if (!doc)
        ERechnungFehler(TStoreFault::Invalid, anzeigeName, QStringLiteral("die PDF-Datei ist beschädigt."));
    if (doc->is_locked())
        ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                        QStringLiteral("die PDF-Datei ist mit einem Kennwort geschützt."));
    const std::vector<poppler::embedded_file*> anhaenge = doc->embedded_files();
    // The document owns the attachments it hands out.
    if (anhaenge.size() > size_t(kHoechstensAnhaenge))
        ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                        QStringLiteral("die PDF-Datei hat mehr als %1 Anhänge.").arg(kHoechstensAnhaenge));

    // First choice: an attachment with one of the names the formats give it.
    for (const char* bekannt : kBekannteNamen)
        for (const poppler::embedded_file* f : anhaenge)
            if (f && f->is_valid() && AnhangName(f->name()).compare(QLatin1String(bekannt), Qt::CaseInsensitive) == 0)
                return Daten(*f, anzeigeName);

    // Otherwise the one XML attachment that holds an invoice.
    QByteArray gefunden;
    int anzahl = 0;
    for (const poppler::embedded_file* f : anhaenge) {
        // Other attachments may be anything (a drawing, a delivery note): a
        // large one is passed over, not refused.
        if (!f || !f->is_valid() || f->size() > kERechnungMaxXmlBytes)
            continue;
        const poppler::byte_array bytes = f->data();
        if (qint64(bytes.size()) > kERechnungMaxXmlBytes)
            continue;
        QByteArray daten(bytes.data(), qsizetype(bytes.size()));
        if (IstRechnungsXml(daten)) {
            ++anzahl;
            gefunden = std::move(daten);
        }
    }
    if (anzahl > 1)
        ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                        QStringLiteral("die PDF-Datei enthält %1 Rechnungsdaten als Anhang; welche gilt, "
                                       "ist nicht zu erkennen.")
                            .arg(anzahl));
    if (anzahl == 0)
        ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                        QStringLiteral("die PDF-Datei enthält keine Rechnungsdaten (kein ZUGFeRD-/Factur-X-"
                                       "Anhang). Sie ist eine gewöhnliche PDF-Rechnung, keine E-Rechnung."));
    return gefunden;
}

rlim_t BelegterSpeicher()
{
    // /proc/self/statm: the first figure is the size of the address space
    // in pages.
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char puffer[128] = {};
    const ssize_t n = ::read(fd, puffer, sizeof(puffer) - 1);
    ::close(fd);
    if (n <= 0)
        return 0;
    return rlim_t(std::strtoull(puffer, nullptr, 10)) * rlim_t(::sysconf(_SC_PAGESIZE));
}

bool SchreibeAlles(int fd, const char* daten, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, daten, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        daten += w;
        n -= size_t(w);
    }
    return true;
}

// The child: sets its limits, reads, answers "X" + XML or "F" + fault +
// text + NUL + detail, and ends without running any of the parent's exit
// handlers.
[[noreturn]] void Kind(int fd, const QByteArray& pdf, const QString& anzeigeName, const TPdfGrenzen& grenzen)
{
    // The parent's handlers are the parent's business: its fatal-signal
    // work (encrypting the database again, releasing locks) must never run
    // in this copy of it. A crash of the child just ends the child.
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGXCPU})
        ::signal(sig, SIG_DFL);
    std::set_terminate([] { ::_exit(5); });
    // The child shares the parent's pages until it writes them: what is
    // mapped already counts, and the limit allows this much more.
    const rlim_t speicher = BelegterSpeicher() + rlim_t(grenzen.SpeicherBytes);
    const rlimit as{speicher, speicher};
    ::setrlimit(RLIMIT_AS, &as);
    const rlimit cpu{rlim_t(grenzen.CpuSekunden), rlim_t(grenzen.CpuSekunden)};
    ::setrlimit(RLIMIT_CPU, &cpu);
    const rlimit core{0, 0};
    ::setrlimit(RLIMIT_CORE, &core);
    QByteArray antwort;
    try {
        antwort = 'X' + XmlAusPdfLesen(pdf, anzeigeName);
    } catch (const EStoreError& e) {
        antwort = 'F' + QByteArray(1, char('0' + int(e.Fault()))) + e.Text().toUtf8() + '\0' + e.Detail().toUtf8();
    } catch (const std::bad_alloc&) {
        ::_exit(3);
    } catch (...) {
        ::_exit(4);
    }
    ::_exit(SchreibeAlles(fd, antwort.constData(), size_t(antwort.size())) ? 0 : 2);
}

[[noreturn]] void Unlesbar(const QString& anzeigeName, const QString& detail)
{
    ERechnungFehler(TStoreFault::Invalid, anzeigeName,
                    QStringLiteral("die PDF-Datei lässt sich nicht auswerten (beschädigt oder zu aufwendig gebaut)."),
                    detail);
}

} // namespace

QByteArray ERechnungXmlAusPdf(const QByteArray& pdf, const QString& anzeigeName, const TPdfGrenzen& grenzen)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return XmlAusPdfLesen(pdf, anzeigeName);
    const pid_t pid = ::fork();
    if (pid < 0) {
        // No child to be had: read here, without the limits.
        ::close(fds[0]);
        ::close(fds[1]);
        return XmlAusPdfLesen(pdf, anzeigeName);
    }
    if (pid == 0) {
        ::close(fds[0]);
        Kind(fds[1], pdf, anzeigeName, grenzen);
    }
    ::close(fds[1]);

    // The answer: at most the XML limit and the message around it.
    const qsizetype hoechstens = qsizetype(kERechnungMaxXmlBytes) + 64 * 1024;
    QByteArray antwort;
    bool zeitUm = false;
    QElapsedTimer uhr;
    uhr.start();
    char puffer[65536];
    for (;;) {
        const qint64 rest = grenzen.WartezeitMs - uhr.elapsed();
        if (rest <= 0) {
            zeitUm = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int bereit = ::poll(&p, 1, int(rest));
        if (bereit < 0 && errno == EINTR)
            continue;
        if (bereit <= 0) {
            zeitUm = bereit == 0;
            break;
        }
        const ssize_t n = ::read(fds[0], puffer, sizeof(puffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        antwort.append(puffer, qsizetype(n));
        if (antwort.size() > hoechstens)
            break;
    }
    ::close(fds[0]);
    if (zeitUm || antwort.size() > hoechstens)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (zeitUm)
        Unlesbar(anzeigeName, QStringLiteral("Die Auswertung dauerte länger als %1 Sekunden.").arg(grenzen.WartezeitMs / 1000));
    if (WIFSIGNALED(status))
        Unlesbar(anzeigeName, QStringLiteral("Die Auswertung endete mit Signal %1 (%2).")
                                  .arg(WTERMSIG(status))
                                  .arg(QString::fromLocal8Bit(strsignal(WTERMSIG(status)))));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || antwort.isEmpty() || antwort.size() > hoechstens)
        Unlesbar(anzeigeName, WIFEXITED(status) && WEXITSTATUS(status) == 3
                                  ? QStringLiteral("Die Auswertung brauchte mehr Speicher als erlaubt.")
                                  : QString());
    if (antwort.startsWith('X'))
        return antwort.mid(1);
    if (antwort.size() >= 2 && antwort.startsWith('F')) {
        const TStoreFault fault = antwort[1] == char('0' + int(TStoreFault::FileError)) ? TStoreFault::FileError
                                                                                       : TStoreFault::Invalid;
        const qsizetype trenner = antwort.indexOf('\0', 2);
        const QString text = QString::fromUtf8(antwort.mid(2, trenner < 0 ? -1 : trenner - 2));
        const QString detail = trenner < 0 ? QString() : QString::fromUtf8(antwort.mid(trenner + 1));
        throw EStoreError(fault, text, detail);
    }
    Unlesbar(anzeigeName, QString());
}

} // namespace zb

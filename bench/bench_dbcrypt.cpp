// Time of encrypting and decrypting database files of several sizes in place
// (key derivation included), and of the key derivation alone.
//
//   bench_dbcrypt [size in MiB ...]     default: 0 1 16 128

#include "core/store/DBCrypt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

using namespace zb;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {0, 1, 16, 128};

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString path = dir.filePath("Konvix.dbs");
    const QString password = QStringLiteral("Bürokratie");

    std::printf("%10s %12s %12s\n", "MiB", "encrypt ms", "decrypt ms");
    for (const int mib : sizes) {
        {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return 1;
            QByteArray block(1024 * 1024, Qt::Uninitialized);
            for (int i = 0; i < mib; ++i) {
                QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()),
                                                     block.size() / 4);
                block[0] = 'S';   // never our magic
                f.write(block);
            }
        }
        QElapsedTimer t;
        t.start();
        if (!DBEncrypt(path, password))
            return 2;
        const qint64 enc = t.elapsed();
        t.restart();
        if (!DBDecrypt(path, password))
            return 3;
        const qint64 dec = t.elapsed();
        std::printf("%10d %12lld %12lld\n", mib, static_cast<long long>(enc), static_cast<long long>(dec));
    }

    // A wrong password costs one key derivation: it is recognised from the
    // header, so the time does not grow with the file.
    if (!DBEncrypt(path, password))
        return 2;
    QElapsedTimer t;
    t.start();
    const TDBDecryptResult result = DBDecryptEx(path, QStringLiteral("falsch"));
    std::printf("wrong password on %lld bytes rejected after %lld ms (%s)\n",
                static_cast<long long>(QFile(path).size()), static_cast<long long>(t.elapsed()),
                result == TDBDecryptResult::WrongPassword ? "from the header"
                : result == TDBDecryptResult::Ok          ? "OPENED - fault"
                                                          : "at the tag");
    return result == TDBDecryptResult::Ok ? 4 : 0;
}

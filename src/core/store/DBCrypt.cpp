#include "core/store/DBCrypt.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zb {

namespace {

// File layout: header (authenticated as AAD) | ciphertext | 16-byte GCM tag.
//
//   0  8  magic "ZBCRYPT\x1a"
//   8  1  format version (1 or 2)
//   9  1  cipher (1 = AES-128-GCM)
//  10  1  KDF (1 = scrypt)
//  11  1  log2 of the scrypt cost N
//  12  4  scrypt r, big endian
//  16  4  scrypt p, big endian
//  20 16  salt
//  36 12  version 1: nonce
//         version 2: key check value
//
// Version 2 (written since) draws 40 bytes from scrypt: the AES key, the
// GCM nonce and a check value stored in the header, so a wrong password is
// recognised from the header alone, before any data is read or written.
// The nonce may come from the KDF because every encryption draws a fresh
// salt and so a fresh key, which encrypts exactly one file. The check value
// is a separate part of the KDF output and tells nothing about the key.
// Version 1 files (random nonce in the header, no check value) stay
// readable; for them a wrong password shows only at the tag.
constexpr unsigned char kMagic[8] = {'Z', 'B', 'C', 'R', 'Y', 'P', 'T', 0x1a};
constexpr unsigned char kVersion1 = 1;
constexpr unsigned char kVersion2 = 2;
constexpr unsigned char kCipherAes128Gcm = 1;
constexpr unsigned char kKdfScrypt = 1;
constexpr size_t kSaltLen = 16;
constexpr size_t kNonceLen = 12;
constexpr size_t kTagLen = 16;
constexpr size_t kKeyLen = 16;
constexpr size_t kCheckLen = 12;
constexpr size_t kHeaderLen = 48;
// Key, nonce and check value of a version 2 file.
constexpr size_t kDerivedLen = kKeyLen + kNonceLen + kCheckLen;

// Cost of new files: N = 2^15, r = 8, p = 1 (about 32 MiB of memory).
constexpr unsigned char kLog2N = 15;
constexpr uint32_t kScryptR = 8;
constexpr uint32_t kScryptP = 1;
// Upper bound of what a header may ask for, so a crafted file cannot make us
// spend unbounded memory or time.
constexpr uint64_t kScryptMaxMem = 64ull * 1024 * 1024;
constexpr unsigned kMinLog2N = 10, kMaxLog2N = 20;
constexpr uint32_t kMaxR = 32, kMaxP = 16;

// GCM can take at most 2^39 - 256 bits under one nonce.
constexpr uint64_t kMaxPlainLen = (1ull << 36) - 32;

constexpr size_t kChunk = 64 * 1024;

const char* const kPasswordPrefix = "aes-128:";

std::function<void(const char*)>& StageHook()
{
    static std::function<void(const char*)> hook;
    return hook;
}

void Stage(const char* name)
{
    if (StageHook())
        StageHook()(name);
}

struct Header {
    unsigned char version = kVersion2;
    unsigned char log2N = kLog2N;
    uint32_t r = kScryptR;
    uint32_t p = kScryptP;
    std::array<unsigned char, kSaltLen> salt{};
    // Version 1: the nonce; version 2: the key check value.
    std::array<unsigned char, kNonceLen> nonceOrCheck{};

    std::array<unsigned char, kHeaderLen> bytes() const
    {
        std::array<unsigned char, kHeaderLen> b{};
        std::memcpy(b.data(), kMagic, sizeof kMagic);
        b[8] = version;
        b[9] = kCipherAes128Gcm;
        b[10] = kKdfScrypt;
        b[11] = log2N;
        for (int i = 0; i < 4; ++i) {
            b[12 + i] = static_cast<unsigned char>(r >> (24 - 8 * i));
            b[16 + i] = static_cast<unsigned char>(p >> (24 - 8 * i));
        }
        std::memcpy(b.data() + 20, salt.data(), kSaltLen);
        std::memcpy(b.data() + 36, nonceOrCheck.data(), kNonceLen);
        return b;
    }

    // False for an unknown version, cipher or KDF, or parameters out of range.
    bool parse(const unsigned char* b)
    {
        if (std::memcmp(b, kMagic, sizeof kMagic) != 0 || (b[8] != kVersion1 && b[8] != kVersion2)
            || b[9] != kCipherAes128Gcm || b[10] != kKdfScrypt)
            return false;
        version = b[8];
        log2N = b[11];
        r = p = 0;
        for (int i = 0; i < 4; ++i) {
            r = (r << 8) | b[12 + i];
            p = (p << 8) | b[16 + i];
        }
        if (log2N < kMinLog2N || log2N > kMaxLog2N || r < 1 || r > kMaxR || p < 1 || p > kMaxP)
            return false;
        std::memcpy(salt.data(), b + 20, kSaltLen);
        std::memcpy(nonceOrCheck.data(), b + 36, kNonceLen);
        return true;
    }
};

class Fd {
public:
    explicit Fd(int fd = -1) : FFd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return FFd; }
    bool valid() const { return FFd >= 0; }
    void reset()
    {
        if (FFd >= 0)
            ::close(FFd);
        FFd = -1;
    }
    // Closes and reports whether the close succeeded.
    bool close()
    {
        const int fd = FFd;
        FFd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int FFd;
};

// Reads up to n bytes; returns the count read (less than n only at the end of
// the file) or -1 on error.
ssize_t ReadSome(int fd, unsigned char* buf, size_t n)
{
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(fd, buf + done, n - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += size_t(got);
    }
    return ssize_t(done);
}

bool ReadExact(int fd, unsigned char* buf, size_t n)
{
    return ReadSome(fd, buf, n) == ssize_t(n);
}

bool WriteAll(int fd, const unsigned char* buf, size_t n)
{
    while (n > 0) {
        const ssize_t put = ::write(fd, buf, n);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        buf += put;
        n -= size_t(put);
    }
    return true;
}

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

// The file the path finally names (a symbolic link stays a link).
QString ResolvedPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString TempPathFor(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QLatin1String("/.") + info.fileName() + QLatin1String(".zbcrypt-tmp");
}

void SyncFolder(const QString& folder)
{
    // Best effort: some file systems refuse fsync on a folder; the rename has
    // happened either way.
    Fd dir(::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
}

// Derives length bytes from "aes-128:" + password (UTF-8, NFC): the AES
// key alone for version 1, key, nonce and check value for version 2.
bool DeriveKey(const QString& password, const Header& header, unsigned char* key, size_t length)
{
    QString normalized = password.normalized(QString::NormalizationForm_C);
    QByteArray utf8 = normalized.toUtf8();
    const size_t prefixLen = std::strlen(kPasswordPrefix);
    std::vector<char> pass(prefixLen + size_t(utf8.size()));
    std::memcpy(pass.data(), kPasswordPrefix, prefixLen);
    if (!utf8.isEmpty())
        std::memcpy(pass.data() + prefixLen, utf8.constData(), size_t(utf8.size()));

    const int ok = EVP_PBE_scrypt(pass.data(), pass.size(), header.salt.data(), kSaltLen,
                                  uint64_t(1) << header.log2N, header.r, header.p, kScryptMaxMem,
                                  key, length);

    OPENSSL_cleanse(pass.data(), pass.size());
    if (!utf8.isEmpty())
        OPENSSL_cleanse(utf8.data(), size_t(utf8.size()));
    if (!normalized.isEmpty())
        OPENSSL_cleanse(normalized.data(), size_t(normalized.size()) * sizeof(QChar));
    return ok == 1;
}

struct CipherCtx {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
};

// Key, plaintext and ciphertext buffers are wiped before they are released.
// derived holds key | nonce | check value (version 2) or the key alone.
struct Buffers {
    std::array<unsigned char, kDerivedLen> derived{};
    unsigned char* key = derived.data();
    std::array<unsigned char, kNonceLen> nonce{};
    std::vector<unsigned char> in = std::vector<unsigned char>(kChunk);
    std::vector<unsigned char> out = std::vector<unsigned char>(kChunk + 32);
    ~Buffers()
    {
        OPENSSL_cleanse(derived.data(), derived.size());
        OPENSSL_cleanse(in.data(), in.size());
        OPENSSL_cleanse(out.data(), out.size());
    }
};

bool EncryptStream(int src, int dst, const QString& password)
{
    Header header;
    if (RAND_bytes(header.salt.data(), int(kSaltLen)) != 1)
        return false;

    Buffers buf;
    if (!DeriveKey(password, header, buf.derived.data(), kDerivedLen))
        return false;
    std::memcpy(buf.nonce.data(), buf.derived.data() + kKeyLen, kNonceLen);
    std::memcpy(header.nonceOrCheck.data(), buf.derived.data() + kKeyLen + kNonceLen, kCheckLen);
    const auto head = header.bytes();

    CipherCtx c;
    int outLen = 0;
    if (!c.ctx || EVP_EncryptInit_ex(c.ctx, EVP_aes_128_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, int(kNonceLen), nullptr) != 1
        || EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, buf.key, buf.nonce.data()) != 1
        || EVP_EncryptUpdate(c.ctx, nullptr, &outLen, head.data(), int(kHeaderLen)) != 1)
        return false;
    OPENSSL_cleanse(buf.derived.data(), buf.derived.size());

    if (!WriteAll(dst, head.data(), kHeaderLen))
        return false;

    uint64_t total = 0;
    for (;;) {
        const ssize_t got = ReadSome(src, buf.in.data(), kChunk);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        total += uint64_t(got);
        if (total > kMaxPlainLen)
            return false;
        if (EVP_EncryptUpdate(c.ctx, buf.out.data(), &outLen, buf.in.data(), int(got)) != 1
            || !WriteAll(dst, buf.out.data(), size_t(outLen)))
            return false;
        if (size_t(got) < kChunk)
            break;
    }

    std::array<unsigned char, kTagLen> tag{};
    if (EVP_EncryptFinal_ex(c.ctx, buf.out.data(), &outLen) != 1
        || !WriteAll(dst, buf.out.data(), size_t(outLen))
        || EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, int(kTagLen), tag.data()) != 1)
        return false;
    return WriteAll(dst, tag.data(), kTagLen);
}

enum class Opened { Ok, WrongPassword, Failed };

// Reads and checks the header, derives the key and, for a version 2 file,
// compares the check value: all before a single byte of data is read.
Opened OpenForDecrypt(int src, uint64_t fileSize, const QString& password, Buffers& buf,
                      std::array<unsigned char, kHeaderLen>& head)
{
    if (fileSize < kHeaderLen + kTagLen)
        return Opened::Failed;
    Header header;
    if (!ReadExact(src, head.data(), kHeaderLen) || !header.parse(head.data()))
        return Opened::Failed;
    if (header.version == kVersion1) {
        if (!DeriveKey(password, header, buf.derived.data(), kKeyLen))
            return Opened::Failed;
        buf.nonce = header.nonceOrCheck;
        return Opened::Ok;
    }
    if (!DeriveKey(password, header, buf.derived.data(), kDerivedLen))
        return Opened::Failed;
    if (CRYPTO_memcmp(buf.derived.data() + kKeyLen + kNonceLen, header.nonceOrCheck.data(), kCheckLen) != 0)
        return Opened::WrongPassword;
    std::memcpy(buf.nonce.data(), buf.derived.data() + kKeyLen, kNonceLen);
    return Opened::Ok;
}

// Decrypts the data after the header that OpenForDecrypt has read.
bool DecryptStream(int src, uint64_t fileSize, int dst, Buffers& buf,
                   const std::array<unsigned char, kHeaderLen>& head)
{
    std::array<unsigned char, kTagLen> tag{};
    if (::pread(src, tag.data(), kTagLen, off_t(fileSize - kTagLen)) != ssize_t(kTagLen))
        return false;

    CipherCtx c;
    int outLen = 0;
    if (!c.ctx || EVP_DecryptInit_ex(c.ctx, EVP_aes_128_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, int(kNonceLen), nullptr) != 1
        || EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, buf.key, buf.nonce.data()) != 1
        || EVP_DecryptUpdate(c.ctx, nullptr, &outLen, head.data(), int(kHeaderLen)) != 1)
        return false;
    OPENSSL_cleanse(buf.derived.data(), buf.derived.size());

    // The plaintext goes to the temporary file before the tag is checked; a
    // failed check discards that file, so nothing unauthenticated survives.
    uint64_t left = fileSize - kHeaderLen - kTagLen;
    while (left > 0) {
        const size_t want = size_t(std::min<uint64_t>(left, kChunk));
        if (!ReadExact(src, buf.in.data(), want))
            return false;
        if (EVP_DecryptUpdate(c.ctx, buf.out.data(), &outLen, buf.in.data(), int(want)) != 1
            || !WriteAll(dst, buf.out.data(), size_t(outLen)))
            return false;
        left -= want;
        Stage("chunk");
    }
    if (EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, int(kTagLen), tag.data()) != 1
        || EVP_DecryptFinal_ex(c.ctx, buf.out.data(), &outLen) <= 0)
        return false;
    return WriteAll(dst, buf.out.data(), size_t(outLen));
}

// What the first bytes of an open file say about it.
enum class Kind { Plain, Encrypted };

bool PeekKind(int fd, Kind& kind)
{
    unsigned char magic[sizeof kMagic];
    const ssize_t got = ::pread(fd, magic, sizeof magic, 0);
    if (got < 0)
        return false;
    kind = (got == ssize_t(sizeof magic) && std::memcmp(magic, kMagic, sizeof magic) == 0)
        ? Kind::Encrypted
        : Kind::Plain;
    return true;
}

enum class Mode { Encrypt, Decrypt };

// Reads `source`, writes the result next to `target` and renames it over
// `target`. On failure the temporary file is removed and `target` is as it was.
TDBDecryptResult Transform(const QString& source, const QString& target, Mode mode, const QString& password)
{
    constexpr TDBDecryptResult failed = TDBDecryptResult::Failed;
    const QString sourcePath = ResolvedPath(source);
    const QString targetPath = ResolvedPath(target);

    Fd src(::open(Native(sourcePath).constData(), O_RDONLY | O_CLOEXEC));
    if (!src.valid())
        return failed;
    struct stat st {};
    if (::fstat(src.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return failed;
    Kind kind;
    if (!PeekKind(src.get(), kind))
        return failed;
    if (kind != (mode == Mode::Encrypt ? Kind::Plain : Kind::Encrypted))
        return failed;

    // A wrong password is known from the header: no temporary file then.
    Buffers buf;
    std::array<unsigned char, kHeaderLen> head{};
    if (mode == Mode::Decrypt) {
        switch (OpenForDecrypt(src.get(), uint64_t(st.st_size), password, buf, head)) {
        case Opened::Ok:
            break;
        case Opened::WrongPassword:
            return TDBDecryptResult::WrongPassword;
        case Opened::Failed:
            return failed;
        }
    }

    const QString tempPath = TempPathFor(targetPath);
    const QByteArray tempNative = Native(tempPath);
    // A leftover of an interrupted earlier run.
    ::unlink(tempNative.constData());
    Fd dst(::open(tempNative.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!dst.valid())
        return failed;

    bool ok = ::fchmod(dst.get(), 0600) == 0;
    Stage("temp");
    if (ok) {
        ok = mode == Mode::Encrypt ? EncryptStream(src.get(), dst.get(), password)
                                   : DecryptStream(src.get(), uint64_t(st.st_size), dst.get(), buf, head);
    }
    ok = ok && ::fsync(dst.get()) == 0;
    ok = dst.close() && ok;
    src.reset();
    if (!ok) {
        ::unlink(tempNative.constData());
        return failed;
    }

    Stage("written");
    if (::rename(tempNative.constData(), Native(targetPath).constData()) != 0) {
        ::unlink(tempNative.constData());
        return failed;
    }
    SyncFolder(QFileInfo(targetPath).absolutePath());
    Stage("renamed");
    return TDBDecryptResult::Ok;
}

bool UsablePassword(const QString& password)
{
    // The dialogs trim what the user types, so a blank password could never
    // be entered again to open the file.
    return !password.trimmed().isEmpty();
}

} // namespace

QString DBEncryptionState(const QString& path)
{
    Fd fd(::open(Native(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return QString();
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return QString();
    Kind kind;
    if (!PeekKind(fd.get(), kind))
        return QString();
    return QString::fromLatin1(kind == Kind::Encrypted ? kDBStateEncrypted : kDBStateUnencrypted);
}

bool DBEncrypt(const QString& path, const QString& password)
{
    return UsablePassword(password) && Transform(path, path, Mode::Encrypt, password) == TDBDecryptResult::Ok;
}

bool DBDecrypt(const QString& path, const QString& password)
{
    return DBDecryptEx(path, password) == TDBDecryptResult::Ok;
}

TDBDecryptResult DBDecryptEx(const QString& path, const QString& password)
{
    return Transform(path, path, Mode::Decrypt, password);
}

QString DBCryptTempPath(const QString& dbPath)
{
    return TempPathFor(dbPath);
}

bool RemoveStaleDBCryptTemp(const QString& dbPath)
{
    if (dbPath.isEmpty())
        return false;
    bool removed = false;
    // Beside the file the path finally names, where the operations put it,
    // and beside the path itself in case a link was changed since.
    for (const QString& target : {ResolvedPath(dbPath), QFileInfo(dbPath).absoluteFilePath()}) {
        const QByteArray temp = Native(TempPathFor(target));
        struct stat st {};
        if (::lstat(temp.constData(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        if (::unlink(temp.constData()) == 0) {
            removed = true;
            SyncFolder(QFileInfo(target).absolutePath());
        }
    }
    return removed;
}

bool DBEncryptCopy(const QString& source, const QString& target, const QString& password)
{
    if (!UsablePassword(password) || target.isEmpty() || ResolvedPath(source) == ResolvedPath(target))
        return false;
    return Transform(source, target, Mode::Encrypt, password) == TDBDecryptResult::Ok;
}

void SetDBCryptStageHook(std::function<void(const char* stage)> hook)
{
    StageHook() = std::move(hook);
}

} // namespace zb

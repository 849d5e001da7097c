/*
 * Runs the SANE calls for the three jobs on the worker thread. Each job opens a SaneSession
 * (sane_init to sane_exit) and, when it needs a device, a SaneDevice (sane_open to sane_close),
 * both released by scope. Options are looked up by name through FindOption. Scan applies the
 * request and then loops over frames with sane_start, sane_get_parameters and sane_read until the
 * last frame. It builds the image with SaneFrames and answers with Scanned or Failed. Each job
 * emits JobDone after its answer.
 */
#include "render/scan/SaneWorker.h"
#include "render/scan/SaneFrames.h"

#include <QList>
#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <new>
#include <vector>

namespace zb {

namespace {

// The library is started for one job and ended with it.
class SaneSession {
public:
    // No authorisation callback is passed; FOk records whether a matching sane_exit is owed.
    SaneSession()
    {
        SANE_Int version = 0;
        FOk = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    }
    ~SaneSession()
    {
        if (FOk)
            sane_exit();
    }
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;
    bool Ok() const { return FOk; }

private:
    bool FOk = false;
};

class SaneDevice {
public:
    explicit SaneDevice(const QString& name)
    {
        // The temporary from toLocal8Bit lives until the end of the call, so the name pointer
        // stays valid. The status is kept for Error.
        FStatus = sane_open(name.toLocal8Bit().constData(), &FHandle);
        if (FStatus != SANE_STATUS_GOOD)
            FHandle = nullptr;
    }
    ~SaneDevice()
    {
        if (FHandle)
            sane_close(FHandle);
    }
    SaneDevice(const SaneDevice&) = delete;
    SaneDevice& operator=(const SaneDevice&) = delete;
    SANE_Handle Handle() const { return FHandle; }
    // Describes the sane_open status; only meaningful when Handle is null.
    QString Error() const { return QString::fromLocal8Bit(sane_strstatus(FStatus)); }

private:
    SANE_Handle FHandle = nullptr;
    SANE_Status FStatus = SANE_STATUS_GOOD;
};

// Index of the active option with that name, 0 when there is none.
SANE_Int FindOption(SANE_Handle h, const char* name, const SANE_Option_Descriptor** found)
{
    SANE_Int count = 0;
    const SANE_Option_Descriptor* first = sane_get_option_descriptor(h, 0);
    // In SANE, option 0 holds the number of options. When it cannot be read, nothing is found.
    if (!first || sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return 0;
    // Starts at 1 because 0 is the count, which is also why 0 can mean "not found". Only active
    // options match, and the first match wins.
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        if (d && d->name && qstrcmp(d->name, name) == 0 && SANE_OPTION_IS_ACTIVE(d->cap)) {
            *found = d;
            return i;
        }
    }
    return 0;
}

int WordToDpi(SANE_Word word, SANE_Value_Type type)
{
    // FIXED values are 16.16 fixed point: 300 dpi is stored as 300 << 16 and SANE_UNFIX gives
    // 300.0, rounded to 300.
    return type == SANE_TYPE_FIXED ? qRound(SANE_UNFIX(word)) : int(word);
}

SANE_Word DpiToWord(int dpi, SANE_Value_Type type)
{
    return type == SANE_TYPE_FIXED ? SANE_FIX(double(dpi)) : SANE_Word(dpi);
}

void ReadResolution(SANE_Handle h, TScanOptions& options)
{
    const SANE_Option_Descriptor* d = nullptr;
    const SANE_Int index = FindOption(h, SANE_NAME_SCAN_RESOLUTION, &d);
    // The option must be a number with room for at least one word.
    if (!index || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED) || d->size < SANE_Int(sizeof(SANE_Word)))
        return;
    // Sized for every word of the option, which may hold several values, plus one spare word. Only
    // the first word is used.
    std::vector<SANE_Word> value(size_t(d->size) / sizeof(SANE_Word) + 1);
    if (sane_control_option(h, index, SANE_ACTION_GET_VALUE, value.data(), nullptr) == SANE_STATUS_GOOD)
        options.Resolution = WordToDpi(value[0], d->type);
    // A read-only resolution still reports its current value but offers no list.
    if (!SANE_OPTION_IS_SETTABLE(d->cap))
        return;
    QList<int> list;
    if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list) {
        // word_list[0] holds the count, and the values follow at 1..count.
        for (SANE_Int i = 1; i <= d->constraint.word_list[0]; ++i)
            list << WordToDpi(d->constraint.word_list[i], d->type);
    } else if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range) {
        const int lo = WordToDpi(d->constraint.range->min, d->type);
        const int hi = WordToDpi(d->constraint.range->max, d->type);
        // A range offers only these common values inside it: a range of 50..600 gives 75 through
        // 600, without 1200.
        for (int dpi : {75, 100, 150, 200, 300, 400, 600, 1200}) {
            if (dpi >= lo && dpi <= hi)
                list << dpi;
        }
    }
    // Adds the current setting so it appears in the list. A device without a list or range keeps
    // an empty list.
    if (options.Resolution > 0 && !list.isEmpty())
        list << options.Resolution;
    // Sorting and std::unique remove a current value that is already in the list.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    options.Resolutions = list;
}

void ReadMode(SANE_Handle h, TScanOptions& options)
{
    const SANE_Option_Descriptor* d = nullptr;
    const SANE_Int index = FindOption(h, SANE_NAME_SCAN_MODE, &d);
    if (!index || d->type != SANE_TYPE_STRING || d->size <= 0)
        return;
    // One extra zero byte keeps the string terminated even when the device fills all size bytes.
    QByteArray value(d->size + 1, '\0');
    if (sane_control_option(h, index, SANE_ACTION_GET_VALUE, value.data(), nullptr) == SANE_STATUS_GOOD)
        options.Mode = QString::fromUtf8(value.constData());
    if (SANE_OPTION_IS_SETTABLE(d->cap) && d->constraint_type == SANE_CONSTRAINT_STRING_LIST
        && d->constraint.string_list) {
        // The SANE string list ends with a null pointer.
        for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s)
            options.Modes << QString::fromUtf8(*s);
    }
}

// Options the device refuses are left at its own value.
void ApplyRequest(SANE_Handle h, const TScanRequest& request)
{
    const SANE_Option_Descriptor* d = nullptr;
    if (!request.Mode.isEmpty()) {
        const SANE_Int index = FindOption(h, SANE_NAME_SCAN_MODE, &d);
        if (index && d->type == SANE_TYPE_STRING && SANE_OPTION_IS_SETTABLE(d->cap)) {
            QByteArray value = request.Mode.toUtf8();
            // A SANE string option's size includes its terminating zero, so a mode of size bytes
            // or more is not sent. Otherwise it is padded with zeros to the full size.
            if (value.size() < d->size) {
                value.resize(d->size, '\0');
                sane_control_option(h, index, SANE_ACTION_SET_VALUE, value.data(), nullptr);
            }
        }
    }
    if (request.Resolution > 0) {
        const SANE_Int index = FindOption(h, SANE_NAME_SCAN_RESOLUTION, &d);
        if (index && (d->type == SANE_TYPE_INT || d->type == SANE_TYPE_FIXED) && SANE_OPTION_IS_SETTABLE(d->cap)
            && d->size >= SANE_Int(sizeof(SANE_Word))) {
            // Every word of the option gets the same dpi.
            std::vector<SANE_Word> value(size_t(d->size) / sizeof(SANE_Word), DpiToWord(request.Resolution, d->type));
            sane_control_option(h, index, SANE_ACTION_SET_VALUE, value.data(), nullptr);
        }
    }
}

TSaneFrame::Kind FrameKind(SANE_Frame format)
{
    switch (format) {
    case SANE_FRAME_RGB: return TSaneFrame::Rgb;
    case SANE_FRAME_RED: return TSaneFrame::Red;
    case SANE_FRAME_GREEN: return TSaneFrame::Green;
    case SANE_FRAME_BLUE: return TSaneFrame::Blue;
    // Any format not named here, including plain grey, is treated as Gray.
    default: return TSaneFrame::Gray;
    }
}

} // namespace

TSaneWorker::TSaneWorker(std::shared_ptr<std::atomic_bool> cancel)
    : FCancel(std::move(cancel))
{
}

void TSaneWorker::ListDevices()
{
    QList<TScanDevice> devices;
    bool loaded = false;
    {
        SaneSession session;
        loaded = session.Ok();
        const SANE_Device** list = nullptr;
        // local_only is SANE_FALSE, so devices reached over the network are listed too.
        if (loaded && sane_get_devices(&list, SANE_FALSE) == SANE_STATUS_GOOD && list) {
            for (const SANE_Device** d = list; *d; ++d) {
                // The strings are copied into QStrings because the list belongs to the library and
                // must not be used after sane_exit.
                devices << TScanDevice{QString::fromLocal8Bit((*d)->name), QString::fromLocal8Bit((*d)->vendor),
                                       QString::fromLocal8Bit((*d)->model), QString::fromLocal8Bit((*d)->type)};
            }
        }
    }
    // Emitted after the inner scope, so the library has already ended. When sane_init failed,
    // loaded is false and the list is empty.
    emit DevicesListed(loaded, devices);
    emit JobDone();
}

void TSaneWorker::ReadOptions(const QString& device)
{
    {
        SaneSession session;
        if (!session.Ok()) {
            emit Failed(TScanFailure::sfNoLibrary, QString());
        } else {
            SaneDevice dev(device);
            if (!dev.Handle()) {
                emit Failed(TScanFailure::sfOpenFailed, dev.Error());
            } else {
                TScanOptions options;
                ReadMode(dev.Handle(), options);
                ReadResolution(dev.Handle(), options);
                emit OptionsRead(options);
            }
        }
    }
    emit JobDone();
}

void TSaneWorker::Scan(const TScanRequest& request)
{
    SaneSession session;
    if (!session.Ok()) {
        emit Failed(TScanFailure::sfNoLibrary, QString());
        emit JobDone();
        return;
    }
    SaneDevice dev(request.Device);
    SANE_Handle h = dev.Handle();
    if (!h) {
        emit Failed(TScanFailure::sfOpenFailed, dev.Error());
        emit JobDone();
        return;
    }
    // The mode and resolution must be set before sane_start to take effect for this scan.
    ApplyRequest(h, request);

    // Ends the scan on the device, then answers Failed and JobDone. Callers return right after it,
    // so the device and session close as the function leaves.
    auto fail = [&](TScanFailure why, SANE_Status status) {
        sane_cancel(h);
        emit Failed(why, QString::fromLocal8Bit(sane_strstatus(status)));
        emit JobDone();
    };

    QList<TSaneFrame> frames;
    int lastPercent = -1;
    try {
        // A 64 KiB buffer reused for every read of every frame.
        std::vector<SANE_Byte> chunk(64 * 1024);
        for (;;) {
            // Checked before each frame starts, so a stop between the passes of a three-pass scan
            // does not start the next pass.
            if (FCancel->load())
                return fail(TScanFailure::sfCancelled, SANE_STATUS_CANCELLED);
            SANE_Status status = sane_start(h);
            if (status != SANE_STATUS_GOOD)
                return fail(status == SANE_STATUS_CANCELLED ? TScanFailure::sfCancelled : TScanFailure::sfScanFailed,
                            status);
            SANE_Parameters p{};
            status = sane_get_parameters(h, &p);
            if (status != SANE_STATUS_GOOD)
                return fail(TScanFailure::sfScanFailed, status);
            TSaneFrame frame;
            frame.Format = FrameKind(p.format);
            frame.Depth = p.depth;
            frame.BytesPerLine = p.bytes_per_line;
            frame.PixelsPerLine = p.pixels_per_line;
            const bool threePass = frame.Format != TSaneFrame::Gray && frame.Format != TSaneFrame::Rgb;
            // SANE reports lines as -1 when the length is not known in advance. Then nothing is
            // reserved and no progress is sent. Otherwise expected is lines times bytes per line,
            // for example 3508 × 7440.
            const qint64 expected = p.lines > 0 ? qint64(p.lines) * p.bytes_per_line : -1;
            if (expected > 0)
                frame.Data.reserve(qsizetype(expected));
            bool stopped = false;
            for (;;) {
                // A stop reads the rest of the frame and drops it: cancelling
                // while a backend's reader thread still runs can leave that
                // thread dead-locked and the library waiting for it forever.
                if (!stopped && FCancel->load()) {
                    stopped = true;
                    // Dropping the data at once frees its memory while the rest of the frame is
                    // read.
                    frame.Data = QByteArray();
                }
                SANE_Int got = 0;
                status = sane_read(h, chunk.data(), SANE_Int(chunk.size()), &got);
                // EOF ends only this frame; the outer loop decides whether another follows.
                if (status == SANE_STATUS_EOF)
                    break;
                if (status != SANE_STATUS_GOOD)
                    return fail(status == SANE_STATUS_CANCELLED ? TScanFailure::sfCancelled
                                                                : TScanFailure::sfScanFailed,
                                status);
                if (stopped)
                    continue;
                frame.Data.append(reinterpret_cast<const char*>(chunk.data()), got);
                if (expected > 0) {
                    // In one pass, progress is this frame's share. In three passes each frame is a
                    // third: the second frame at 50% gives (1 × 100 + 50) / 3 = 50. A value is
                    // only emitted when it changes.
                    const int share = int(std::min<qint64>(100, frame.Data.size() * 100 / expected));
                    const int percent = threePass ? (int(frames.size()) * 100 + share) / 3 : share;
                    if (percent != lastPercent) {
                        lastPercent = percent;
                        emit Progress(percent);
                    }
                }
            }
            if (stopped)
                return fail(TScanFailure::sfCancelled, SANE_STATUS_CANCELLED);
            frames << frame;
            // A single-pass format ends after one frame, and a three-pass scan ends at the last
            // frame or after three frames.
            if (p.last_frame || frames.size() >= 3 || !threePass)
                break;
        }
        // Ends the scan on the device once all frames are read, before they are converted.
        sane_cancel(h);

        QImage page;
        // Any other frame count leaves page null and ends in Failed.
        if (frames.size() == 1)
            page = SaneFrames::FromFrame(frames.first());
        else if (frames.size() == 3)
            page = SaneFrames::FromThreeFrames(frames[0], frames[1], frames[2]);
        // Frees the raw frames as soon as the image is built.
        frames.clear();
        if (page.isNull()) {
            emit Failed(TScanFailure::sfScanFailed, QString());
        } else {
            // 100 is sent before Scanned even when the line count was unknown and no progress was
            // reported.
            emit Progress(100);
            emit Scanned(page);
        }
    } catch (const std::bad_alloc&) {
        frames.clear();
        sane_cancel(h);
        emit Failed(TScanFailure::sfScanFailed, QStringLiteral("out of memory"));
    }
    emit JobDone();
}

} // namespace zb

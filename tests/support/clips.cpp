/*
 * Makes the media files the tests play and reads recorded sound back: clips are put together by
 * one ffmpeg run, while WAV files are laid out and parsed byte by byte here. readWaveFile fills a
 * PcmAudio, whose samples rms() then reduces to a single level. The makers and the reader share no
 * state and report failure by returning false.
 */
#include "tests/support/clips.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace testsupport {

bool makeVideoClip(const QString& path, const VideoClip& clip, QString* error)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        if (error)
            *error = QStringLiteral("ffmpeg is not installed (tools/setup.sh installs it)");
        return false;
    }
    // Each colour lasts half the clip: 2.0 seconds gives "1.000", which is 25 frames of each at 25
    // frames a second.
    const QString half = QString::number(clip.seconds / 2, 'f', 3);
    const QString size = QStringLiteral("%1x%2").arg(clip.size.width()).arg(clip.size.height());
    auto colourSource = [&](const QColor& c) {
        // name() gives "#ff0000" for red; mid(1) drops the "#" so that ffmpeg reads 0xff0000.
        return QStringLiteral("color=c=0x%1:s=%2:r=25:d=%3").arg(c.name().mid(1), size, half);
    };
    QStringList args{"-hide_banner", "-loglevel", "error", "-y"};
    if (clip.picture)
        args << "-f" << "lavfi" << "-i" << colourSource(clip.first) << "-f" << "lavfi" << "-i" << colourSource(clip.second);
    if (clip.sound) {
        // ffmpeg's sine source has a peak of 1/8, so volume=4 brings the tone to 0.5 of full
        // scale.
        args << "-f" << "lavfi" << "-i"
             << QStringLiteral("sine=frequency=1000:sample_rate=44100:duration=%1,volume=4")
                    .arg(QString::number(clip.seconds, 'f', 3));
    }
    if (clip.picture)
        args << "-filter_complex" << "[0:v][1:v]concat=n=2:v=1:a=0[v]" << "-map" << "[v]";
    // ffmpeg numbers inputs in the order given: the two colours are 0 and 1, which makes the tone
    // 2, or 0 when there is no picture. The inputs above must keep this order.
    if (clip.sound)
        args << "-map" << (clip.picture ? "2:a" : "0:a") << "-ac" << "1";
    // Each case names its format with -f, so the container follows clip.container and not the
    // extension of the path.
    switch (clip.container) {
    case VideoClip::Container::Mpeg:
        args << "-c:v" << "mpeg1video" << "-q:v" << "8" << "-c:a" << "mp2" << "-b:a" << "64k" << "-f" << "mpeg";
        break;
    case VideoClip::Container::Mp4:
        args << "-c:v" << "libx264" << "-preset" << "ultrafast" << "-pix_fmt" << "yuv420p" << "-c:a" << "aac" << "-f"
             << "mp4";
        break;
    case VideoClip::Container::WebM:
        args << "-c:v" << "libvpx" << "-b:v" << "1M" << "-c:a" << "libopus" << "-f" << "webm";
        break;
    }
    args << path;

    QProcess process;
    process.start(ffmpeg, args);
    // waitForFinished is also false when ffmpeg could not start or is still running after 60
    // seconds; the QProcess destructor then kills it.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("ffmpeg failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    return true;
}

bool makeWaveFile(const QString& path, double seconds)
{
    constexpr int kRate = 22050;
    // The cast drops a fraction of a frame. Half a second gives 11025 frames, or 22050 bytes of
    // data.
    const auto frames = static_cast<quint32>(seconds * kRate);
    QByteArray data(static_cast<qsizetype>(frames) * 2, Qt::Uninitialized);
    for (quint32 i = 0; i < frames; ++i) {
        // A 440 Hz sine at half level, so samples stay within about 16384 either way.
        const double v = 0.5 * std::sin(2 * std::numbers::pi * 440 * i / kRate);
        qToLittleEndian<qint16>(static_cast<qint16>(std::lround(v * 32767)), data.data() + 2 * i);
    }
    QByteArray out;
    auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); };
    auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); out.append(b, 2); };
    out.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36. One second of sound has 44100 data bytes, so 44136 is written here.
    u32(36 + static_cast<quint32>(data.size()));
    out.append("WAVEfmt ");
    u32(16);
    u16(1);          // PCM
    u16(1);          // mono
    u32(kRate);
    u32(kRate * 2);  // bytes per second
    u16(2);          // bytes per frame
    u16(16);         // bits
    out.append("data");
    u32(static_cast<quint32>(data.size()));
    out.append(data);

    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

double PcmAudio::rms() const
{
    // No samples count as silence; this also avoids dividing by zero.
    if (samples.isEmpty())
        return 0;
    double sum = 0;
    for (float s : samples)
        sum += double(s) * s;
    return std::sqrt(sum / samples.size());
}

namespace {

// Little-endian fields read byte by byte: the header may be cut short.
quint16 le16(const QByteArray& b, qsizetype at)
{
    // The uchar casts keep bytes from 0x80 up from being sign-extended: 0x44 0xAC gives 0xAC44,
    // 44100. The caller must have checked that both bytes exist.
    return static_cast<quint16>(static_cast<uchar>(b[at]) | static_cast<uchar>(b[at + 1]) << 8);
}

quint32 le32(const QByteArray& b, qsizetype at)
{
    return le16(b, at) | static_cast<quint32>(le16(b, at + 2)) << 16;
}

}  // namespace

// Walks the chunks from byte 12, after the RIFF header, and returns at the first data chunk. The
// fmt chunk has to come before it, because format and bits are still 0 otherwise and the data is
// refused. Channels and rate are stored as soon as fmt is read, so they may be set even when the
// result is false.
bool readWaveFile(const QString& path, PcmAudio* audio)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return false;

    int format = 0, bits = 0;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        quint32 size = le32(bytes, at + 4);
        at += 8;
        if (id == "fmt " && at + 16 <= bytes.size()) {
            format = le16(bytes, at);
            audio->channels = le16(bytes, at + 2);
            audio->rate = static_cast<int>(le32(bytes, at + 4));
            bits = le16(bytes, at + 14);
            // The extensible header puts 0xFFFE in the tag field and the real tag, 1 for integer
            // or 3 for float, at offset 24 of its 40 bytes.
            if (format == 0xFFFE && size >= 40 && at + 26 <= bytes.size())
                format = le16(bytes, at + 24);  // the sub-format's tag
        } else if (id == "data") {
            // A writer that was not closed leaves the size unset.
            if (size == 0 || size == 0xffffffffu || at + size > bytes.size())
                size = static_cast<quint32>(bytes.size() - at);
            const char* p = bytes.constData() + at;
            audio->samples.clear();
            if (format == 1 && bits == 16) {
                // Dividing by 32768 maps -32768 to -1.0 and 16384 to 0.5. The loop condition
                // leaves out an odd last byte.
                for (quint32 i = 0; i + 2 <= size; i += 2)
                    audio->samples.append(qFromLittleEndian<qint16>(p + i) / 32768.0f);
            } else if (format == 3 && bits == 32) {
                for (quint32 i = 0; i + 4 <= size; i += 4) {
                    float f;
                    // p + i need not be aligned for a float, so the bytes are copied instead of
                    // read through a cast pointer.
                    std::memcpy(&f, p + i, 4);
                    audio->samples.append(f);
                }
            } else {
                return false;
            }
            return audio->channels > 0 && audio->rate > 0;
        }
        // RIFF pads chunks to an even length without counting the pad byte: a 5-byte chunk moves
        // on by 6.
        at += size + (size & 1);
    }
    return false;
}

// Each channel is compared by itself and the limit is included: for pure red and a tolerance of
// 48, (207, 48, 0) passes and (206, 0, 0) does not.
bool nearColour(QColor seen, QColor expected, int tolerance)
{
    return std::abs(seen.red() - expected.red()) <= tolerance && std::abs(seen.green() - expected.green()) <= tolerance
           && std::abs(seen.blue() - expected.blue()) <= tolerance;
}

}  // namespace testsupport

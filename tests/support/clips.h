#pragma once
// Small media files made at run time for the video and sound tests: MPEG-1
// clips through the ffmpeg command-line tool, WAV files written directly,
// and a reader for the WAV files that mpv's pcm output writes.
#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

namespace testsupport {

// A clip whose picture is `first` for the first half and `second` for the
// rest, with a steady 1 kHz tone at half the full level when `sound`; with
// no `picture`, the tone alone.
struct VideoClip {
    enum class Container { Mpeg, Mp4, WebM };

    QSize size{320, 240};
    double seconds = 2.0;
    QColor first = Qt::red;
    QColor second = Qt::green;
    bool sound = true;
    bool picture = true;
    // MPEG-1 video and layer II sound in a program stream, H.264 and AAC in
    // MP4, or VP8 and Opus in WebM.
    Container container = Container::Mpeg;
};

// Writes the clip at `path` (whatever its name says); false, with ffmpeg's
// complaint in *error, when it could not be made.
bool makeVideoClip(const QString& path, const VideoClip& clip, QString* error = nullptr);

// A 16-bit mono PCM WAV of a tone, `seconds` long.
bool makeWaveFile(const QString& path, double seconds);

struct PcmAudio {
    int rate = 0;
    int channels = 0;
    QList<float> samples;  // interleaved, full scale 1.0
    double seconds() const { return rate && channels ? double(samples.size()) / channels / rate : 0.0; }
    double rms() const;
};

// Reads 16-bit or float PCM from a WAV file, also one whose writer did not
// get to fill in the chunk sizes. False when it is not such a file.
bool readWaveFile(const QString& path, PcmAudio* audio);

// Whether a colour read from a decoded picture is `expected`, give or take
// what YUV coding does to it.
bool nearColour(QColor seen, QColor expected, int tolerance = 48);

}  // namespace testsupport

#pragma once
// A sound backend for the tests: records the host path of every sound the
// sound call starts, and plays nothing.
#include "platform/sound.h"

#include <QStringList>

namespace testsupport {

class RecordingSound : public platform::SoundBackend {
public:
    explicit RecordingSound(QStringList* played) : played_(played) {}
    bool play(const QString& hostPath) override
    {
        played_->append(hostPath);
        return true;
    }

private:
    QStringList* played_;
};

}  // namespace testsupport

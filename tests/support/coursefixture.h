#pragma once
// A course window on a small course folder whose names make a wrong index
// visible: phrase n reads "Frase n" with video "f<n>", vocabulary item n is
// "v<n>" (with the paged names each names its own page instead: see
// contentfiles.h), and drawing L-B is filled with the colour
// drawingColour(L, B).
// The video engine and the sound call are recorders; the program's end is
// recorded instead of ending the test, and the handler that ended (or
// Form_Load) stops there. The recorders are process-wide: one fixture at a
// time.
#include "course/principal.h"
#include "tests/support/recordingengine.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QPair>
#include <QSizeF>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace cards {
class Card;
}

namespace testsupport {

QColor drawingColour(int lesson, int block);  // lesson 1 to 18, block 1 to 4

enum class TableNames { Numbered, Paged };

class CourseFixture {
public:
    CourseFixture();
    ~CourseFixture();

    // The course folder, and what goes in it before start().
    QString folder() const { return dir_.path(); }
    void writeCourse(TableNames names = TableNames::Numbered);  // both tables, 72 drawings, two sounds
    void writeFile(const QString& relative, const QByteArray& bytes);
    void removeFile(const QString& relative);

    // Builds the window in the course folder, runs Form_Load and shows the
    // window unless the program ended inside it. `duringLoad` runs while a
    // card that Form_Load shows is open (for instance to press its back
    // button); by default the card's back button is pressed.
    void start(std::function<void(cards::Card*)> duringLoad = {});
    // start() on the standard 800 × 600 desktop, then the start button.
    void startAtMenu(TableNames names = TableNames::Numbered);

    course::Principal* window() const { return window_.get(); }
    // Null once a test gives the video window another engine, or without
    // recordVideo.
    RecordingEngine* engine() const { return engine_; }

    // A click with the left button at window coordinates, through the
    // platform's own delivery: hit-testing, stacking and modality included.
    void clickAt(int x, int y);
    void clickAt(QPoint p) { clickAt(p.x(), p.y()); }
    // A click at the centre of a control of the course window.
    void clickControl(const QString& name);
    // Runs `whileShown` as soon as a card is shown by what `opener` does,
    // then presses the card's back button.
    void withCardShown(const std::function<void()>& opener, const std::function<void(cards::Card*)>& whileShown = {});

    template <class W = QWidget>
    W* control(const QString& name) const
    {
        return window_->findChild<W*>(name);
    }
    bool shown(const QString& name) const;  // visible to the window

    QSizeF desktop{12000, 9000};       // twips
    bool enterFolder = true;           // false: start() keeps the current folder the test set
    bool recordVideo = true;           // false: the video window starts libmpv's engine itself
    QList<QPair<int, QString>> ends;   // status and message of each end
    QStringList sounds;                // host paths the sound call played
    QStringList& videoLog() { return engine_->log; }

private:
    // Calls `check` every few milliseconds, also inside a modal card's own
    // event loop, until it returns true.
    void pollUntil(std::function<bool()> check);
    cards::Card* shownCard() const;

    QTemporaryDir dir_;
    QTimer* poller_ = nullptr;
    std::function<bool()> pollCheck_;
    QString previousFolder_;
    QPointer<RecordingEngine> engine_;
    std::unique_ptr<course::Principal> window_;
};

// Presses a card's back button with a real click.
void pressBack(cards::Card* card);

}  // namespace testsupport

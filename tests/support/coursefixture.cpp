/*
 * Runs the real course window on a temporary folder and works it with mouse clicks. A test writes
 * the course files, calls start(), then clicks controls and reads what the recorders noted. Modal
 * cards hold up the call that opens them, so a short timer, set going beforehand, finds the card
 * from inside its event loop and presses its back button. start() and withCardShown() both rest on
 * that timer, and it holds one check at a time.
 */
#include "tests/support/coursefixture.h"

#include "cards/ayuda.h"
#include "cards/creditos.h"
#include "platform/controls.h"
#include "platform/ending.h"
#include "platform/sound.h"
#include "tests/support/contentfiles.h"
#include "tests/support/recordingsound.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTimer>

namespace testsupport {

namespace {

QByteArray tinyWav()
{
    QByteArray data(800, '\0');  // 50 ms of silence, 8 kHz 16-bit mono
    QByteArray wav;
    auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) wav.append(char((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](quint16 v) { wav.append(char(v & 0xFF)); wav.append(char(v >> 8)); };
    wav += "RIFF";
    u32(36 + data.size());
    wav += "WAVEfmt ";
    u32(16); u16(1); u16(1); u32(8000); u32(16000); u16(2); u16(16);
    wav += "data";
    u32(data.size());
    wav += data;
    return wav;
}

}  // namespace

// The largest values, 18 * 12 = 216 and 4 * 50 = 200, stay below 256, so every drawing has its own
// colour: lesson 3, block 2 is (36, 100, 90).
QColor drawingColour(int lesson, int block) { return QColor(lesson * 12, block * 50, 90); }

// Both recorders write into members of this object, so the destructor has to withdraw them. The
// current folder is kept because start() may change it.
CourseFixture::CourseFixture()
{
    previousFolder_ = QDir::currentPath();
    platform::setEndHandler([this](int status, const QString& message) { ends.append({status, message}); });
    platform::setSoundBackend(std::make_unique<RecordingSound>(&sounds));
}

// The order matters: the timer goes first, as its check uses the window, and the window goes while
// the recorders are still in place. The old folder is restored before dir_, destroyed after this
// body, removes the temporary one.
CourseFixture::~CourseFixture()
{
    delete poller_;
    window_.reset();
    platform::setEndHandler({});
    platform::setSoundBackend(nullptr);
    QDir::setCurrent(previousFolder_);
}

// Makes missing subfolders such as dibujos first. A failed write ends the whole test run, since
// later checks would mislead.
void CourseFixture::writeFile(const QString& relative, const QByteArray& bytes)
{
    const QString path = dir_.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void CourseFixture::removeFile(const QString& relative) { QFile::remove(dir_.filePath(relative)); }

void CourseFixture::writeCourse(TableNames names)
{
    const bool paged = names == TableNames::Paged;
    writeFile(QStringLiteral("frases.txt"), paged ? pagedPhraseFile() : phraseFile());
    writeFile(QStringLiteral("vocab.txt"), paged ? pagedVocabFile() : vocabFile());
    // Pictures are read by their content, so a PNG stands in for each GIF.
    for (int lesson = 1; lesson <= 18; ++lesson) {
        for (int block = 1; block <= 4; ++block) {
            QImage image(450, 480, QImage::Format_RGB32);
            image.fill(drawingColour(lesson, block));
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            writeFile(QStringLiteral("dibujos/dibu%1-%2.gif").arg(lesson).arg(block), png);
        }
    }
    writeFile(QStringLiteral("son1.wav"), tinyWav());
    writeFile(QStringLiteral("son2.wav"), tinyWav());
}

// The timer is made once and reused; a new check replaces the one before it.
void CourseFixture::pollUntil(std::function<bool()> check)
{
    if (!poller_) {
        poller_ = new QTimer;
        poller_->setInterval(5);
        QObject::connect(poller_, &QTimer::timeout, [this] {
            if (pollCheck_ && pollCheck_())
                poller_->stop();
        });
    }
    pollCheck_ = std::move(check);
    poller_->start();
}

// Either card may be null, so each is tested before its visibility. The help card wins if both are
// visible.
cards::Card* CourseFixture::shownCard() const
{
    if (window_->ayuda() && window_->ayuda()->isVisible())
        return window_->ayuda();
    if (window_->creditos() && window_->creditos()->isVisible())
        return window_->creditos();
    return nullptr;
}

void CourseFixture::start(std::function<void(cards::Card*)> duringLoad)
{
    if (enterFolder)
        QDir::setCurrent(dir_.path());
    auto engine = recordVideo ? std::make_unique<RecordingEngine>() : nullptr;
    // The plain pointer is taken before ownership moves to the window; engine_ is a QPointer and
    // turns null when the engine is destroyed.
    engine_ = engine.get();
    window_ = std::make_unique<course::Principal>(std::move(engine));
    window_->SysInfo1.setSource([this] { return desktop; });

    // Form_Load may show the help card modally: deal with it from inside.
    pollUntil([this, duringLoad] {
        cards::Card* card = shownCard();
        // With no card up, polling goes on until the help card exists and either the program has
        // ended or the engine has logged a call; from then on no card is waited for.
        if (!card)
            return !window_->ayuda() ? false : (!ends.isEmpty() || (engine_ && !engine_->log.isEmpty()));
        if (duringLoad)
            duringLoad(card);
        // duringLoad may have closed the card itself, so the back button is pressed only if it is
        // still open.
        if (card->isVisible())
            pressBack(card);
        return true;
    });
    platform::runHandler([this] { window_->Form_Load(); });
    if (ends.isEmpty()) {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    // Form_Load may have returned without showing a card, which leaves the check waiting.
    poller_->stop();
}

void CourseFixture::startAtMenu(TableNames names)
{
    writeCourse(names);
    start();
    clickControl(QStringLiteral("BComienzo"));
}

// The window must have been shown, as it has no native handle before that. Events the click leaves
// queued are handled before returning.
void CourseFixture::clickAt(int x, int y)
{
    QWindow* handle = window_->windowHandle();
    Q_ASSERT(handle);
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(x, y));
    QApplication::processEvents();
}

void CourseFixture::clickControl(const QString& name)
{
    auto* w = control(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    clickAt(w->mapTo(window_.get(), w->rect().center()));
}

// An unknown name ends the run instead of giving false, so a misspelt control cannot pass for a
// hidden one.
bool CourseFixture::shown(const QString& name) const
{
    auto* w = control(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w->isVisibleTo(window_.get());
}

void CourseFixture::withCardShown(const std::function<void()>& opener,
                                  const std::function<void(cards::Card*)>& whileShown)
{
    // The check is set before opener() runs, because a modal card keeps opener() from returning
    // until it is closed.
    pollUntil([this, whileShown] {
        cards::Card* card = shownCard();
        if (!card)
            return false;
        if (whileShown)
            whileShown(card);
        if (card->isVisible())
            pressBack(card);
        return true;
    });
    opener();
    // If no card came up, whileShown never ran and nothing is reported here; a test that needs the
    // card must note the call itself.
    poller_->stop();
}

// The card is a window of its own, so the click goes to its handle, at the button's centre in card
// coordinates, once it is exposed.
void pressBack(cards::Card* card)
{
    QVERIFY(QTest::qWaitForWindowExposed(card));
    auto* back = card->findChild<QWidget*>(QStringLiteral("BVolver"));
    QVERIFY(back);
    QTest::mouseClick(card->windowHandle(), Qt::LeftButton, {}, back->mapTo(card, back->rect().center()));
}

}  // namespace testsupport

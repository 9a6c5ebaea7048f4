// Thousands of random clicks on whatever is on show, from the menu screen on,
// with the course's invariants checked after each one. The clicks come from a
// seeded generator: a failure names its seed and the clicks that led to it,
// and QUIROVAL_SOAK_SEED=<n> (with QUIROVAL_SOAK_CLICKS=<n>) replays one run.
#include "platform/controls.h"
#include "platform/videowindow.h"
#include "tests/support/coursefixture.h"
#include "tests/support/screenstate.h"
#include "tests/support/testmain.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QRandomGenerator>

using course::ModoFrases;
using course::ModoIntroduccion;
using course::ModoVocabulario;
using platform::elementName;
using testsupport::CourseFixture;
using testsupport::kMenuButtons;

namespace {

constexpr int kDefaultClicks = 3000;

// Which part each control belongs to; the arrows, the grid's frame and
// caption and the video panel are shared and checked on their own.
int partOf(const QString& name)
{
    for (const char* prefix : {"Frases_", "LabelFrases_", "LabelNumeroFrases_"})
        if (name.startsWith(QLatin1String(prefix)))
            return ModoFrases;
    for (const char* prefix : {"Vocab_", "ImagenVocab_", "BloqueNVocab_"})
        if (name.startsWith(QLatin1String(prefix)))
            return ModoVocabulario;
    if (name == u"Cartel_0")
        return ModoFrases;
    if (name == u"Cartel_1" || name == u"Dibujos")
        return ModoVocabulario;
    if (name == u"PictureIntroduccion")
        return ModoIntroduccion;
    return -1;
}

// The control of the course window (a direct child, or a button of the
// introduction panel) that a click at `p` reaches.
QWidget* controlAt(QWidget* window, QPoint p)
{
    QWidget* hit = window->childAt(p);
    while (hit && hit->parentWidget() != window && hit->objectName().isEmpty())
        hit = hit->parentWidget();
    return hit;
}

class Soak {
public:
    Soak(CourseFixture& course, quint32 seed) : course_(course), random_(seed) {}

    // A click at a random place (never on the exit button), or at the centre
    // of a control; what went wrong behind a card, if anything.
    QString clickOnce();
    QString clickControl(const QString& name);
    // What is wrong with the window now; empty when every invariant holds.
    QString broken() const;
    QString trail() const { return trail_.join(QStringLiteral("\n  ")); }

    // How far the clicks went: cards shown, zoomed clicks, pages seen.
    void notePage();
    int cardsShown = 0;
    int zoomedClicks = 0;
    QSet<int> phrasePages, vocabularyPages;

private:
    QPoint randomPoint();
    QString clickAt(QPoint p);
    QStringList screen() const;
    QString pageBroken() const;
    bool shown(const QString& name) const { return course_.shown(name); }
    QString text(const char* array, int k) const
    {
        return course_.control<QLabel>(elementName(array, k))->text();
    }
    bool lessonOpen() const;
    bool zoomed() const { return course_.window()->videoWindow()->porcentajeZoom() == 150; }

    CourseFixture& course_;
    QRandomGenerator random_;
    QStringList trail_;
    int expectedModo_ = -1;  // the part of the last part button; -1 the menu screen
};

QPoint Soak::randomPoint()
{
    QWidget* window = course_.window();
    // Mostly a control on show, now and then anywhere in the window.
    if (random_.bounded(10) == 0)
        return QPoint(random_.bounded(window->width()), random_.bounded(window->height()));
    QList<QWidget*> candidates;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->objectName().isEmpty() && w->isVisibleTo(window) && w->isEnabled())
            candidates << w;
    }
    QWidget* chosen = candidates[random_.bounded(int(candidates.size()))];
    const QRect area = QRect(chosen->mapTo(window, QPoint(0, 0)), chosen->size()) & window->rect();
    if (area.isEmpty())
        return area.topLeft();
    return QPoint(area.left() + random_.bounded(area.width()), area.top() + random_.bounded(area.height()));
}

QString Soak::clickOnce()
{
    for (;;) {
        const QPoint p = randomPoint();
        const QWidget* target = controlAt(course_.window(), p);
        if (!target || target->objectName() != u"BSalir")
            return clickAt(p);
    }
}

QString Soak::clickControl(const QString& name)
{
    QWidget* w = course_.control(name);
    return clickAt(w->mapTo(course_.window(), w->rect().center()));
}

QString Soak::clickAt(QPoint p)
{
    QWidget* target = controlAt(course_.window(), p);
    const QString name = target ? target->objectName() : QStringLiteral("(nothing)");
    trail_.append(QStringLiteral("%1 at %2,%3").arg(name).arg(p.x()).arg(p.y()));
    if (trail_.size() > 25)
        trail_.removeFirst();

    if (name == u"BFrases")
        expectedModo_ = ModoFrases;
    else if (name == u"BVocabulario")
        expectedModo_ = ModoVocabulario;
    else if (name == u"BIntroduccion")
        expectedModo_ = ModoIntroduccion;

    if (name == u"BAyuda" || name == u"BCreditos") {
        // Modal: the back button is pressed from inside its event loop, and
        // the screen comes back as it was.
        const QStringList before = screen();
        course_.withCardShown([&] { course_.clickAt(p); });
        ++cardsShown;
        return screen() == before ? QString() : QStringLiteral("the screen changed behind the card");
    }
    course_.clickAt(p);
    return {};
}

bool Soak::lessonOpen() const
{
    const course::CourseState& s = course_.window()->state();
    return (s.Modo == ModoFrases || s.Modo == ModoVocabulario) && s.LeccionElegida == course::True;
}

void Soak::notePage()
{
    const course::CourseState& s = course_.window()->state();
    if (zoomed())
        ++zoomedClicks;
    if (!lessonOpen())
        return;
    if (s.Modo == ModoFrases)
        phrasePages.insert(s.Leccion);
    else
        vocabularyPages.insert(4 * s.Leccion + s.BloqueActual - 1);
}

QStringList Soak::screen() const
{
    QStringList out;
    for (QWidget* w : course_.window()->findChildren<QWidget*>()) {
        if (!w->objectName().isEmpty() && w->isVisibleTo(course_.window()))
            out << QStringLiteral("%1@%2,%3").arg(w->objectName()).arg(w->x()).arg(w->y());
    }
    const course::CourseState& s = course_.window()->state();
    out << QString::asprintf("state %d %d %d %d", s.Modo, s.Leccion, s.BloqueActual, s.LeccionElegida);
    return out;
}

// The page on show is the one the state names: heading, rows, names, block
// title and drawing.
QString Soak::pageBroken() const
{
    const course::CourseState& s = course_.window()->state();
    const bool zoomed = this->zoomed();

    if (s.Modo == ModoFrases) {
        for (int i = 0; i <= 17; ++i) {
            if (shown(elementName("Frases", i)) != (i == s.Leccion && !zoomed))
                return QString::asprintf("phrase lesson %d open, number %d on show or hidden", s.Leccion, i);
        }
        for (int k = 0; k <= 9; ++k) {
            // The paged names: row k + 1 of lesson number Leccion + 1.
            const QString page = QStringLiteral("%1-%2").arg(s.Leccion + 1).arg(k + 1);
            if (shown(elementName("LabelFrases", k)) == zoomed)
                return QString::asprintf("row %d on show while %szoomed", k, zoomed ? "" : "not ");
            if (text("LabelFrases", k) != QStringLiteral("Frase ") + page || text("LabelVideo", k) != u'f' + page)
                return QStringLiteral("row %1 of lesson %2 reads %3 / %4")
                    .arg(k)
                    .arg(s.Leccion)
                    .arg(text("LabelFrases", k), text("LabelVideo", k));
        }
        return {};
    }

    for (int i = 0; i <= 17; ++i) {
        if (shown(elementName("Vocab", i)) != (i == s.Leccion && !zoomed))
            return QString::asprintf("vocabulary lesson %d open, number %d on show or hidden", s.Leccion, i);
    }
    for (int b = 1; b <= 4; ++b) {
        if (shown(elementName("BloqueNVocab", b)) != (b == s.BloqueActual))
            return QString::asprintf("block %d open, title of block %d on show or hidden", s.BloqueActual, b);
    }
    for (int k = 0; k <= 6; ++k) {
        const QString word = QStringLiteral("v%1-%2-%3").arg(s.Leccion + 1).arg(s.BloqueActual).arg(k + 1);
        if (!shown(elementName("ImagenVocab", k)))
            return QString::asprintf("drawing cell %d hidden", k);
        if (text("LabelVideo", k) != word)
            return QStringLiteral("cell %1 of page %2-%3 names %4")
                .arg(k)
                .arg(s.Leccion)
                .arg(s.BloqueActual)
                .arg(text("LabelVideo", k));
    }
    if (shown(QStringLiteral("Dibujos")) == zoomed)
        return QString::asprintf("drawing on show while %szoomed", zoomed ? "" : "not ");
    const QImage drawing = course_.control<platform::PictureControl>(QStringLiteral("Dibujos"))->picture().toImage();
    if (drawing.isNull()
        || drawing.pixelColor(225, 240) != testsupport::drawingColour(s.Leccion + 1, s.BloqueActual))
        return QString::asprintf("page %d-%d shows another drawing", s.Leccion, s.BloqueActual);
    return {};
}

QString Soak::broken() const
{
    const course::CourseState& s = course_.window()->state();
    QWidget* window = course_.window();
    platform::VideoWindow* video = course_.window()->videoWindow();
    const bool zoomed = this->zoomed();

    if (!course_.ends.isEmpty())
        return QStringLiteral("the program ended: ") + course_.ends.first().second;
    if (s.Leccion < 0 || s.Leccion > 17)
        return QString::asprintf("Leccion %d", s.Leccion);
    for (const QString& name : kMenuButtons) {
        if (!shown(name))
            return name + QStringLiteral(" hidden");
    }
    if (shown(QStringLiteral("BComienzo")))
        return QStringLiteral("the start button is back");
    if (expectedModo_ >= 0 && s.Modo != expectedModo_)
        return QString::asprintf("Modo %d after the button of part %d", s.Modo, expectedModo_);

    // The parts whose own controls are on show: one, the part chosen; none
    // on the menu screen, and none while a phrase or introduction video is
    // zoomed (a zoomed vocabulary lesson keeps its cells and block title).
    QSet<int> parts;
    for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const int part = partOf(w->objectName());
        if (part >= 0 && w->isVisibleTo(window))
            parts.insert(part);
    }
    if (expectedModo_ < 0) {
        if (!parts.isEmpty())
            return QStringLiteral("a part's controls on the menu screen");
    } else if (parts.size() > 1 || (!parts.isEmpty() && !parts.contains(s.Modo))) {
        return QString::asprintf("controls of %d parts on show in part %d", int(parts.size()), s.Modo);
    } else if (parts.isEmpty() && !(zoomed && s.Modo != ModoVocabulario)) {
        return QString::asprintf("nothing of part %d on show", s.Modo);
    }

    // The video panel goes as one, in the place that goes with its zoom.
    const bool panel = video->isVisibleTo(window);
    for (const char* name : {"Shape1", "BZoomActiva", "BZoomDesactiva", "BVelocidadLenta", "BVelocidadNormal"}) {
        if (shown(QLatin1String(name)) != panel)
            return QLatin1String(name) + QStringLiteral(" and the video window disagree");
    }
    if (zoomed && !panel)
        return QStringLiteral("zoomed with the video panel hidden");
    const QPoint place = zoomed ? QPoint(134, 135) : QPoint(516, 128);
    const QPoint frame = zoomed ? QPoint(194, 450) : QPoint(516, 344);
    if (panel && (video->pos() != place || course_.control(QStringLiteral("Shape1"))->pos() != frame))
        return QString::asprintf("video panel at %d,%d at zoom %d", video->x(), video->y(), video->porcentajeZoom());

    const bool open = lessonOpen();
    const bool vocabulary = s.Modo == ModoVocabulario;
    if (open && vocabulary && (s.BloqueActual < 1 || s.BloqueActual > 4))
        return QString::asprintf("BloqueActual %d", s.BloqueActual);

    // The arrow rule in an open lesson; hidden everywhere else and while zoomed.
    bool previous = false;
    bool next = false;
    if (open && !zoomed) {
        previous = vocabulary ? !(s.Leccion == 0 && s.BloqueActual == 1) : s.Leccion != 0;
        next = vocabulary ? !(s.Leccion == 17 && s.BloqueActual == 4) : s.Leccion != 17;
    }
    const bool previousShown = shown(QStringLiteral("Flecha_0"));
    const bool nextShown = shown(QStringLiteral("Flecha_1"));
    if (previousShown != previous || nextShown != next)
        return QString::asprintf("arrows %d/%d on page %d-%d of part %d%s", previousShown, nextShown, s.Leccion,
                                 s.BloqueActual, s.Modo, zoomed ? ", zoomed" : "");
    return open ? pageBroken() : QString();
}

int clicksFromEnvironment()
{
    bool ok = false;
    const int clicks = qEnvironmentVariableIntValue("QUIROVAL_SOAK_CLICKS", &ok);
    return ok ? clicks : kDefaultClicks;
}

}  // namespace

class TestSoak : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void randomClicks_data();
    void randomClicks();
    void checksSeeAFault_data();
    void checksSeeAFault();
};

void TestSoak::randomClicks_data()
{
    QTest::addColumn<quint32>("seed");
    const QByteArray seed = qgetenv("QUIROVAL_SOAK_SEED");
    if (!seed.isEmpty()) {
        QTest::newRow("seed from QUIROVAL_SOAK_SEED") << seed.toUInt();
        return;
    }
    // Fixed seeds keep the run the same from one build to the next.
    QTest::newRow("seed 1") << quint32(1);
    QTest::newRow("seed 20240611") << quint32(20240611);
}

void TestSoak::randomClicks()
{
    QFETCH(quint32, seed);
    const int clicks = clicksFromEnvironment();
    qInfo("seed %u, %d clicks (replay with QUIROVAL_SOAK_SEED=%u)", seed, clicks, seed);

    CourseFixture course;
    course.startAtMenu(testsupport::TableNames::Paged);
    Soak soak(course, seed);
    QVERIFY2(soak.broken().isEmpty(), qPrintable(soak.broken()));

    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= clicks; ++i) {
        QString wrong = soak.clickOnce();
        if (wrong.isEmpty())
            wrong = soak.broken();
        if (!wrong.isEmpty()) {
            QFAIL(qPrintable(QStringLiteral("seed %1, click %2: %3\nlast clicks:\n  %4")
                                 .arg(seed)
                                 .arg(i)
                                 .arg(wrong, soak.trail())));
        }
        soak.notePage();
    }
    qInfo("%d clicks in %lld ms: %d cards, %d zoomed, %lld of 18 phrase pages, %lld of 72 vocabulary pages, "
          "%lld sounds, %lld video calls",
          clicks, timer.elapsed(), soak.cardsShown, soak.zoomedClicks, soak.phrasePages.size(),
          soak.vocabularyPages.size(), course.sounds.size(), course.videoLog().size());
}

// The checks themselves: a walk that keeps every invariant, then one fault
// put in by hand, which they must name.
void TestSoak::checksSeeAFault_data()
{
    QTest::addColumn<QStringList>("walk");
    QTest::addColumn<QString>("fault");     // "show X", "hide X", "move X", "text X value", "drawing" or "end"
    QTest::addColumn<QString>("reported");  // part of the message
    const QStringList lastPage{"BVocabulario", "Vocab_17", "Flecha_1", "Flecha_1", "Flecha_1"};
    const QStringList zoomedPhrase{"BFrases", "Frases_4", "LabelFrases_1", "BZoomActiva"};
    QTest::newRow("previous arrow on the first page") << QStringList{"BFrases", "Frases_0"} << "show Flecha_0"
                                                      << "arrows";
    QTest::newRow("next arrow on the last page") << lastPage << "show Flecha_1" << "arrows";
    QTest::newRow("arrow while zoomed") << zoomedPhrase << "show Flecha_1" << "arrows";
    QTest::newRow("two parts on show") << QStringList{"BFrases"} << "show PictureIntroduccion" << "2 parts";
    QTest::newRow("no part on show") << QStringList{"BIntroduccion"} << "hide PictureIntroduccion"
                                     << "nothing of part";
    QTest::newRow("a menu button gone") << QStringList{"BIntroduccion"} << "hide BCreditos" << "BCreditos hidden";
    QTest::newRow("title of another block") << QStringList{"BVocabulario", "Vocab_3", "Flecha_1"}
                                            << "show BloqueNVocab_1" << "title of block 1";
    QTest::newRow("row of another lesson") << QStringList{"BFrases", "Frases_5"} << "text LabelVideo_2 f3-3" << "row 2";
    QTest::newRow("drawing of another page") << QStringList{"BVocabulario", "Vocab_2", "Flecha_1"} << "drawing"
                                             << "another drawing";
    QTest::newRow("panel out of place") << QStringList{"BIntroduccion", "BvideoIntroduccion_2", "BZoomActiva"}
                                        << "move MCIWnd1" << "video panel at";
    QTest::newRow("panel torn apart") << QStringList{"BFrases", "Frases_1", "LabelFrases_0"} << "hide Shape1"
                                      << "Shape1";
    QTest::newRow("the program ended") << QStringList{"BVocabulario"} << "end" << "ended";
}

void TestSoak::checksSeeAFault()
{
    QFETCH(QStringList, walk);
    QFETCH(QString, fault);
    QFETCH(QString, reported);
    CourseFixture course;
    course.startAtMenu(testsupport::TableNames::Paged);
    Soak soak(course, 0);
    for (const QString& name : walk) {
        QVERIFY(soak.clickControl(name).isEmpty());
        QVERIFY2(soak.broken().isEmpty(), qPrintable(name + QStringLiteral(": ") + soak.broken()));
    }

    const QStringList words = fault.split(u' ');
    if (words[0] == u"show" || words[0] == u"hide")
        course.control(words[1])->setVisible(words[0] == u"show");
    else if (words[0] == u"move")
        course.control(words[1])->move(516, 128);
    else if (words[0] == u"text")
        course.control<QLabel>(words[1])->setText(words[2]);
    else if (words[0] == u"drawing") {
        QPixmap other(450, 480);
        other.fill(Qt::white);
        course.control<platform::PictureControl>(QStringLiteral("Dibujos"))->setPicture(other);
    } else
        course.ends.append({1, QStringLiteral("stand-in")});

    const QString message = soak.broken();
    QVERIFY2(message.contains(reported), qPrintable(message));
}

QUIROVAL_TEST_MAIN(TestSoak)
#include "test_soak.moc"

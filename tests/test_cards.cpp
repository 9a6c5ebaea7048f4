// The help and credits cards, and the texts of the introduction panel: each
// caption fits its label.
#include "cards/ayuda.h"
#include "cards/creditos.h"
#include "platform/controls.h"
#include "tests/support/coursefixture.h"
#include "tests/support/testmain.h"

#include <QFontMetrics>

using testsupport::CourseFixture;

// Tests two card windows and the introduction panel's captions against the widgets of one running
// course window. The fixture is started once and shared by the tests, so a test that shows a card
// has to leave it hidden again. Most tests are driven by rows: a data function names a widget or a
// key, and the test looks the widget up afresh through the fixture. The rows of captionsFit() are
// collected from the live widgets, so they too need the fixture started first. Cards are shown
// through withCardShown(), which takes the call that opens the card and, optionally, a check to
// run on it.
class TestCards : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void windows_data();
    void windows();
    void captionsFit_data();
    void captionsFit();
    void backButtonHidesItsCardAndEndsTheShow();
    void keyboardOnTheBackButtonClosesTheCard_data();
    void keyboardOnTheBackButtonClosesTheCard();

private:
    // Owned by the test object. It stays null until initTestCase() has run, so the delete in
    // cleanupTestCase() does nothing if the fixture was never made.
    CourseFixture* course_ = nullptr;
};

void TestCards::initTestCase()
{
    // Qt Test calls this before the first data function, which captionsFit_data() relies on when
    // it walks the widgets.
    course_ = new CourseFixture;
    course_->writeCourse();
    course_->start();
}

void TestCards::cleanupTestCase() { delete course_; }

void TestCards::windows_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("client");
    QTest::newRow("help") << "Ayuda" << QStringLiteral("Ayuda de Quiroval 2000") << QSize(400, 399);
    QTest::newRow("credits") << "Creditos" << QStringLiteral("Créditos de Quiroval 2000") << QSize(401, 460);
}

void TestCards::windows()
{
    QFETCH(QString, card);
    QFETCH(QString, title);
    QFETCH(QSize, client);
    // The casts give both branches the common type cards::Card*. A row name other than "Ayuda"
    // selects the credits card.
    cards::Card* c = card == u"Ayuda" ? static_cast<cards::Card*>(course_->window()->ayuda())
                                      : static_cast<cards::Card*>(course_->window()->creditos());
    QVERIFY(c->isHidden());
    QCOMPARE(c->windowTitle(), title);
    QCOMPARE(c->size(), client);
    QCOMPARE(c->minimumSize(), client);  // not resizable
    QCOMPARE(c->maximumSize(), client);
    const Qt::WindowFlags flags = c->windowFlags();
    QVERIFY(!(flags & Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowSystemMenuHint));
    // The back button is the only control that takes the focus, with the arrow.
    for (QWidget* w : c->findChildren<QWidget*>())
        QCOMPARE(w->focusPolicy() != Qt::NoFocus, w->objectName() == u"BVolver");
    // setCursor() sets WA_SetCursor, so an unset attribute means the button has no cursor of its
    // own and shows its parent's.
    QVERIFY(!c->findChild<QWidget*>(QStringLiteral("BVolver"))->testAttribute(Qt::WA_SetCursor));
}

void TestCards::captionsFit_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("label");
    // A row carries names, not pointers: captionsFit() finds the widget again with findChild(),
    // which returns the first match, so an object name has to be unique under its root.
    auto add = [](const QString& where, QWidget* root) {
        for (QLabel* l : root->findChildren<QLabel*>()) {
            if (l->objectName() != u"CartelAyuda")
                QTest::newRow(qPrintable(where + u' ' + l->objectName())) << where << l->objectName();
        }
        for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
            // A button without text has no caption to measure.
            if (!b->text().isEmpty())
                QTest::newRow(qPrintable(where + u' ' + b->objectName())) << where << b->objectName();
        }
    };
    add(QStringLiteral("panel"), course_->control(QStringLiteral("PictureIntroduccion")));
    for (const char* b : {"BZoomActiva", "BZoomDesactiva", "BVelocidadLenta", "BVelocidadNormal"})
        QTest::newRow(b) << QStringLiteral("videopanel") << QString::fromLatin1(b);
    add(QStringLiteral("ayuda"), course_->window()->ayuda());
    add(QStringLiteral("creditos"), course_->window()->creditos());
}

void TestCards::captionsFit()
{
    QFETCH(QString, where);
    QFETCH(QString, label);
    // "panel" and "videopanel" have no case of their own; both are searched for from the whole
    // course window.
    QWidget* root = where == u"ayuda"      ? static_cast<QWidget*>(course_->window()->ayuda())
                    : where == u"creditos" ? static_cast<QWidget*>(course_->window()->creditos())
                                           : static_cast<QWidget*>(course_->window());
    QWidget* w = root->findChild<QWidget*>(label);
    QVERIFY(w);
    // A widget that was never shown may not have its final font yet; polishing applies the style
    // before the font is measured.
    w->ensurePolished();
    const QFontMetrics metrics(w->font());
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().startsWith(u"LabelFrases") || l->text().startsWith(u"LabelVideo") || l->text() == u"1:")
            return;  // written before first shown
        // Every line's letters, down to the baseline, stand inside the label.
        const QRect needed = metrics.boundingRect(QRect(0, 0, l->width(), 10000), Qt::TextWordWrap, l->text());
        // Adding half a line spacing rounds to the nearest count: with a spacing of 16, a height
        // of 46 gives 54 / 16 = 3 lines.
        const int lines = (needed.height() + metrics.lineSpacing() / 2) / metrics.lineSpacing();
        // An empty text measures as no lines and is treated as one.
        const int lines0 = lines > 0 ? lines : 1;
        // The last line counts down to its baseline, without descent or leading. Three lines with
        // spacing 16 and ascent 12 need 2 * 16 + 12 = 44 px, not 48.
        const int neededToBaseline = (lines0 - 1) * metrics.lineSpacing() + metrics.ascent();
        // The second condition keeps wrapped text out of labels made for one line: with the same
        // font, two lines need 28 px and would pass in a 30 px label, but 30 is less than 2 * 16,
        // so the row fails.
        QVERIFY2(neededToBaseline <= l->height() && (l->height() >= 2 * metrics.lineSpacing() || lines0 == 1),
                 qPrintable(QStringLiteral("%1 needs %2 lines, has %3 px").arg(l->text()).arg(lines0).arg(l->height())));
        // The line count does not show a word that is wider than the label and cannot be wrapped,
        // so words are measured one by one.
        for (const QString& word : l->text().split(u' ', Qt::SkipEmptyParts))
            QVERIFY2(metrics.horizontalAdvance(word) <= l->width(), qPrintable(word));
    } else {
        auto* b = qobject_cast<QAbstractButton*>(w);
        // The caption is measured as a single line with 4 px to spare: a text 76 px wide needs a
        // button of at least 80.
        QVERIFY2(metrics.horizontalAdvance(b->text()) + 4 <= b->width(),
                 qPrintable(QStringLiteral("%1 needs %2 px, has %3").arg(b->text()).arg(metrics.horizontalAdvance(b->text())).arg(b->width())));
    }
}

void TestCards::backButtonHidesItsCardAndEndsTheShow()
{
    bool shownDuring = false;
    course_->withCardShown([&] { course_->window()->creditos()->Show(); },
                           [&](cards::Card* card) { shownDuring = card == course_->window()->creditos(); });
    // Stays false if the check never ran or was handed another card.
    QVERIFY(shownDuring);
    QVERIFY(course_->window()->creditos()->isHidden());
    // A second showing stands at the same place.
    const QPoint first = course_->window()->creditos()->pos();
    course_->withCardShown([&] { course_->window()->creditos()->Show(); });
    QCOMPARE(course_->window()->creditos()->pos(), first);
}

void TestCards::keyboardOnTheBackButtonClosesTheCard_data()
{
    QTest::addColumn<bool>("credits");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("help, Space") << false << int(Qt::Key_Space) << Qt::KeyboardModifiers();
    QTest::newRow("help, Return") << false << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    // Qt reports the keypad's Enter as Key_Enter with KeypadModifier, a different code from
    // Key_Return, so it gets its own rows.
    QTest::newRow("help, keypad Enter") << false << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("credits, Space") << true << int(Qt::Key_Space) << Qt::KeyboardModifiers();
    QTest::newRow("credits, Return") << true << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("credits, keypad Enter") << true << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void TestCards::keyboardOnTheBackButtonClosesTheCard()
{
    QFETCH(bool, credits);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    cards::Card* shown = credits ? static_cast<cards::Card*>(course_->window()->creditos())
                                 : static_cast<cards::Card*>(course_->window()->ayuda());
    // The card is opened from the active course window, as a learner does.
    course_->window()->activateWindow();
    // QApplication::focusWidget() is null while no window of the application is active, so
    // activation is awaited here and again for the card.
    QVERIFY(QTest::qWaitForWindowActive(course_->window()));
    bool focused = false, closedByKey = false;
    course_->withCardShown([&] { shown->Show(); },
                           [&](cards::Card* card) {
                               // A failed QVERIFY returns from the lambda alone; both flags then
                               // stay false and the checks after withCardShown() fail.
                               QVERIFY(QTest::qWaitForWindowActive(card));
                               focused = QApplication::focusWidget() == card->findChild<QWidget*>(QStringLiteral("BVolver"));
                               // The key goes to whatever holds the focus, not to the button by
                               // name, so the focus is tested along with the key.
                               QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
                               closedByKey = card->isHidden();
                           });
    QVERIFY(focused);
    QVERIFY(closedByKey);  // not by the back button pressed afterwards
    QVERIFY(shown->isHidden());
}

QUIROVAL_TEST_MAIN(TestCards)
#include "test_cards.moc"

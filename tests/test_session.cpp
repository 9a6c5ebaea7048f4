// The Qt platform chosen at start from the environment.
#include "platform/session.h"
#include "tests/support/testmain.h"

// Runs platform::qtPlatformFor() on invented environments, one per data row, and compares its
// answer with the row's. Together the rows ask for "xcb;wayland" when a sign of Wayland meets a
// non-empty DISPLAY and the user has named no platform, and for an empty answer otherwise.
class TestSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void qtPlatformFor_data();
    void qtPlatformFor();
};

void TestSession::qtPlatformFor_data()
{
    QTest::addColumn<QStringList>("environment");  // NAME=value
    QTest::addColumn<QByteArray>("expected");      // empty: Qt chooses

    // Either sign of Wayland is enough beside DISPLAY: the socket here, the session type in the
    // next row.
    QTest::newRow("Wayland socket and DISPLAY") << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"}
                                                << QByteArray("xcb;wayland");
    QTest::newRow("Wayland session type and DISPLAY") << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:1"}
                                                      << QByteArray("xcb;wayland");
    QTest::newRow("full Wayland desktop")
        << QStringList{"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0",
                       "XDG_CURRENT_DESKTOP=GNOME"}
        << QByteArray("xcb;wayland");
    // A variable that is set but empty counts as no choice by the user.
    QTest::newRow("Wayland with an empty user value")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "QT_QPA_PLATFORM="} << QByteArray("xcb;wayland");

    // Without a usable DISPLAY the answer stays empty, whether the variable is absent or, as two
    // rows below, empty.
    QTest::newRow("Wayland socket alone") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << QByteArray();
    QTest::newRow("Wayland session type alone") << QStringList{"XDG_SESSION_TYPE=wayland"} << QByteArray();
    QTest::newRow("Wayland with an empty DISPLAY") << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY="}
                                                   << QByteArray();
    // The same holds for the socket: an empty WAYLAND_DISPLAY is no sign of Wayland.
    QTest::newRow("empty Wayland socket and DISPLAY") << QStringList{"WAYLAND_DISPLAY=", "DISPLAY=:0"}
                                                      << QByteArray();

    QTest::newRow("X11 alone") << QStringList{"DISPLAY=:0"} << QByteArray();
    QTest::newRow("X11 session") << QStringList{"XDG_SESSION_TYPE=x11", "DISPLAY=:0"} << QByteArray();

    // A platform named by the user wins, even where the first rows would give a list, and is not
    // echoed back: the answer is empty.
    QTest::newRow("user's platform on Wayland")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "QT_QPA_PLATFORM=wayland"} << QByteArray();
    QTest::newRow("user's list on a Wayland session")
        << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:0", "QT_QPA_PLATFORM=wayland;xcb"} << QByteArray();
    QTest::newRow("user's platform on X11") << QStringList{"DISPLAY=:0", "QT_QPA_PLATFORM=offscreen"}
                                            << QByteArray();
    QTest::newRow("user's platform alone") << QStringList{"QT_QPA_PLATFORM=vnc"} << QByteArray();

    QTest::newRow("neither") << QStringList{"HOME=/home/ana", "LANG=es_ES.UTF-8"} << QByteArray();
    QTest::newRow("text console") << QStringList{"XDG_SESSION_TYPE=tty"} << QByteArray();
}

void TestSession::qtPlatformFor()
{
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, expected);
    QProcessEnvironment env(QProcessEnvironment::InheritFromParent);
    env.clear();
    for (const QString& entry : environment) {
        // Cuts at the first equals sign, so a value may contain more of them, and "DISPLAY=" is
        // entered with an empty value instead of being left out. Each row's entry must contain the
        // sign.
        const qsizetype equals = entry.indexOf(u'=');
        env.insert(entry.left(equals), entry.mid(equals + 1));
    }
    // The qualifier is needed, since the plain name would mean this slot itself.
    QCOMPARE(platform::qtPlatformFor(env), expected);
}

QUIROVAL_TEST_MAIN(TestSession)
#include "test_session.moc"

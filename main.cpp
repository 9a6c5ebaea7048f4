// The course program: the course window, loaded and shown, then the event
// loop. No command line, no settings: the content is read from the current
// folder.
#include "course/principal.h"
#include "platform/controls.h"
#include "platform/ending.h"
#include "platform/session.h"
#include "platform/text.h"

#include <QApplication>

#include <clocale>

int main(int argc, char** argv)
{
    platform::chooseQtPlatform();
    QApplication app(argc, argv);
    // libmpv refuses to start unless numbers are read the C way, and
    // QApplication has just set the locale from the environment.
    std::setlocale(LC_NUMERIC, "C");
    platform::installFontSubstitutes();
    if (!platform::hasWindows1252())
        platform::standardError(QStringLiteral(
            "No se puede leer el texto del curso: falta el conversor de Windows-1252 (Qt sin ICU)."));

    course::Principal principal;
    QObject::connect(&principal, &course::Principal::closed, &app, &QCoreApplication::quit);
    principal.Form_Load();
    principal.show();
    return app.exec();
}

#include "form1.h"

#include <QApplication>

#include <cstdlib>

static QtMessageHandler toolkitMessageHandler = nullptr;

// With no display to open, the toolkit reports why and aborts, which reads as a crash. Say why
// and leave with a plain failure status instead.
static void endOnFatalMessage(QtMsgType type, const QMessageLogContext &context,
                              const QString &message)
{
    toolkitMessageHandler(type, context, message);
    if (type == QtFatalMsg)
        std::_Exit(EXIT_FAILURE);
}

// The book is drawn in device pixels: its pictures must reach the screen pixel for pixel, which
// no scale factor, whole or fractional, allows. So the toolkit's density scaling is off, and the
// variables a desktop or a user may set to force a factor are not heeded.
static void keepDevicePixels()
{
    for (const char *name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
                             "QT_USE_PHYSICAL_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY"}) {
        qunsetenv(name);
    }
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

int main(int argc, char *argv[])
{
    toolkitMessageHandler = qInstallMessageHandler(endOnFatalMessage);
    keepDevicePixels();

    // The program reads no command line: the toolkit's own options (-qwindowgeometry, -reverse,
    // -style and the like) would change the window, so it is given the program's name alone.
    static char fallbackName[] = "pomby";
    static char *toolkitArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    static int toolkitArgc = 1;
    QApplication app(toolkitArgc, toolkitArgv);
    QApplication::setApplicationName(QStringLiteral("pomby"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));

    Form1 form1;
    form1.show();
    return app.exec();
}

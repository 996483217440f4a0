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

int main(int argc, char *argv[])
{
    toolkitMessageHandler = qInstallMessageHandler(endOnFatalMessage);
    // Whole scale factors only: the pictures stay crisp, doubled pixel for pixel on a
    // high-density screen instead of smeared at 125 % or 150 %.
    QApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pomby"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));

    Form1 form1;
    form1.show();
    return app.exec();
}

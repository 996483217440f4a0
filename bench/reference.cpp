// The yardstick for pomby's start-up: the plainest Qt Widgets window of the same size, with the
// same four buttons and the same red title in the system's copy of the same face.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.setGeometry(114, 122, 453, 305);

    const struct {
        const char *text;
        int x, width;
    } buttons[] = {{"High", 8, 41}, {"Low", 56, 41}, {"Stop", 104, 41}, {"End", 152, 49}};
    for (const auto &b : buttons)
        (new QPushButton(QString::fromLatin1(b.text), &window))->setGeometry(b.x, 280, b.width, 17);

    auto *title = new QLabel(QStringLiteral("豆灯村のポンビー"), &window);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(21);
    font.setBold(true);
    font.setItalic(true);
    title->setFont(font);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    title->setPalette(palette);
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    title->setGeometry(224, 8, 217, 273);

    window.show();
    return app.exec();
}

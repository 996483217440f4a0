#include "form1.h"

#include "bitmaps.h"
#include "captionlabel.h"
#include "picturebox.h"
#include "story.h"

#include <QApplication>
#include <QPushButton>
#include <QResource>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

// The layout is drawn up in twips, at 15 to the pixel.
constexpr int twipsPerPixel = 15;

constexpr QRect innerArea{1710 / twipsPerPixel, 1830 / twipsPerPixel, 6795 / twipsPerPixel,
                          4575 / twipsPerPixel};

enum class Kind { Picture, Label, Button, Timer };

struct Control
{
    const char *name;
    Kind kind;
    int left, top, width, height; // twips, from the inner area's top left
    bool visible;
    int tabIndex; // -1: none
    bool tabStop;
    const char *caption = nullptr; // buttons; the labels' captions are the story's
};

// Every control of the window, front to back.
constexpr Control layoutTable[] = {
    {"Command4", Kind::Button, 840, 4200, 615, 255, true, 6, true, "Low"},
    {"Command3", Kind::Button, 1560, 4200, 615, 255, true, 5, true, "Stop"},
    {"Command2", Kind::Button, 120, 4200, 615, 255, true, 4, true, "High"},
    {"Command1", Kind::Button, 2280, 4200, 735, 255, true, 3, false, "End"},
    {"Image10", Kind::Picture, 120, 120, 2940, 2940, false, -1, false},
    {"Image9", Kind::Picture, 120, 120, 2940, 2940, false, -1, false},
    {"Label3", Kind::Label, 120, 3840, 2895, 375, true, 2, false},
    {"Label2", Kind::Label, 360, 3240, 2415, 735, true, 1, false},
    {"Label1", Kind::Label, 3360, 120, 3255, 4095, true, 0, false},
    {"Image19", Kind::Picture, 120, 120, 2940, 2940, false, -1, false},
    {"Image18", Kind::Picture, 120, 120, 2940, 2940, false, -1, false},
    {"Image17", Kind::Picture, 120, 120, 2940, 2940, false, -1, false},
    {"Image16", Kind::Picture, 120, 120, 2940, 2940, false, -1, false},
    {"Image15", Kind::Picture, 120, 120, 2940, 2940, false, -1, false},
    {"Image14", Kind::Picture, 120, 120, 2940, 2940, false, -1, false},
    {"Image13", Kind::Picture, 120, 120, 2940, 2940, false, -1, false},
    {"Image12", Kind::Picture, 120, 120, 2940, 2940, false, -1, false},
    {"Image11", Kind::Picture, 120, 120, 2940, 2940, false, -1, false},
    {"Image8", Kind::Picture, 120, 120, 2940, 2940, false, -1, false},
    {"Image7", Kind::Picture, 120, 120, 2940, 2940, false, -1, false},
    {"Image6", Kind::Picture, 120, 120, 2940, 2940, false, -1, false},
    {"Image5", Kind::Picture, 120, 120, 2940, 2940, false, -1, false},
    {"Image4", Kind::Picture, 120, 120, 2940, 2940, false, -1, false},
    {"Image3", Kind::Picture, 120, 120, 2940, 2940, false, -1, false},
    {"Image2", Kind::Picture, 120, 120, 2940, 2940, false, -1, false},
    {"Image1", Kind::Picture, 120, 120, 2880, 2880, false, -1, false},
    {"Timer1", Kind::Timer, 0, 0, 0, 0, false, -1, false},
};

constexpr int pageInterval = 6000; // Timer1 at creation: enabled, a page every 6 s
constexpr int highInterval = 6000;
constexpr int lowInterval = 9000;

struct LabelStyle
{
    const char *name;
    int pixelSize; // the em, also the line pitch
    int weight;
    quint32 color; // 0x00BBGGRR
};

constexpr LabelStyle labelStyles[] = {
    {"Label1", 21, 700, 0x000000FF},
    {"Label2", 21, 400, 0x000080FF},
    {"Label3", 11, 400, 0x00004080},
};

// One step a tick: the frame to show, the frame to hide (0: none), whether the step puts its
// page's text into Label1, whether it sets the page counter back to 0.
struct Step
{
    int shown;
    int hidden;
    bool setsText;
    bool resetsCounter;
};

// Step n turns to page n. Pages 6 and 21 are text alone; each page hides the frame the last
// illustrated page showed, even where that frame is already hidden (steps 1 and 7). Step 22 is
// silent, so the last page stays for two ticks before the story begins again.
constexpr Step stepTable[22] = {
    {1, 19, true, false},  {2, 1, true, false},   {3, 2, true, false},   {4, 3, true, false},
    {5, 4, true, false},   {0, 5, true, false},   {6, 5, true, false},   {7, 6, true, false},
    {8, 7, true, false},   {9, 8, true, false},   {10, 9, true, false},  {11, 10, true, false},
    {12, 11, true, false}, {13, 12, true, false}, {14, 13, true, false}, {15, 14, true, false},
    {16, 15, true, false}, {17, 16, true, false}, {18, 17, true, false}, {19, 18, true, false},
    {0, 19, true, false},  {0, 0, false, true},
};

QRect pixels(const Control &control)
{
    return QRect(control.left / twipsPerPixel, control.top / twipsPerPixel,
                 control.width / twipsPerPixel, control.height / twipsPerPixel);
}

QColor fromBgr(quint32 bgr)
{
    return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}

// A built-in picture, read where the program holds it: the resources are stored uncompressed.
QImage builtInPicture(const QString &name)
{
    const QResource resource(QStringLiteral(":/pictures/") + name);
    const QByteArrayView data(reinterpret_cast<const char *>(resource.data()), resource.size());
    QImage picture;
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        picture = name.endsWith(u".ico") ? Bitmaps::fromIco(data) : Bitmaps::fromBmp(data);
    if (picture.isNull())
        qFatal("pomby: the built-in picture %s is missing", qPrintable(name));
    return picture;
}

// The toolkit's push-button face at the size it has at 96 dots per inch, so that a caption keeps
// its pixel size on every screen as the button does; smaller where a desktop's face would not fit
// its small button, so that no caption runs into the border or loses the tail of a "g".
QFont captionFont(const QPushButton &button)
{
    QFont font = QApplication::font(&button);
    if (font.pixelSize() <= 0)
        font.setPixelSize(qMax(1, int(font.pointSizeF() * 96 / 72)));

    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect room =
        button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    for (;;) {
        const QFontMetrics metrics(font);
        const bool fits = metrics.height() <= room.height() &&
                          metrics.horizontalAdvance(button.text()) <= room.width() - 2;
        if (fits || font.pixelSize() <= 6)
            return font;
        font.setPixelSize(font.pixelSize() - 1);
    }
}

// A control of the given kind, its picture, face and colour in place.
QObject *makeControl(const Control &row, QWidget *form)
{
    switch (row.kind) {
    case Kind::Picture: {
        auto *frame = new PictureBox(form);
        const int number = QByteArray(row.name).mid(5).toInt();
        frame->setPicture(
            builtInPicture(QStringLiteral("image%1.bmp").arg(number, 2, 10, QLatin1Char('0'))));
        return frame;
    }
    case Kind::Label: {
        const LabelStyle &style =
            *std::find_if(std::begin(labelStyles), std::end(labelStyles),
                          [&](const LabelStyle &s) { return qstrcmp(s.name, row.name) == 0; });
        auto *label = new CaptionLabel(form);
        label->setFont(CaptionLabel::storyFont(style.pixelSize, style.weight));
        label->setColor(fromBgr(style.color));
        return label;
    }
    case Kind::Button:
        return new QPushButton(form);
    case Kind::Timer: {
        auto *timer = new QTimer(form);
        // Coarse timers may fire up to 5 % early; a page should last its full interval.
        timer->setTimerType(Qt::PreciseTimer);
        return timer;
    }
    }
    return nullptr;
}

} // namespace

Form1::Form1(QWidget *parent)
    : Form(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(QIcon(QPixmap::fromImage(builtInPicture(QStringLiteral("pomby.ico")))));
    setPicture(QPixmap::fromImage(builtInPicture(QStringLiteral("backdrop.bmp"))));
    setGeometry(innerArea);

    buildFromLayout();

    Label1->setCaption(Story::titleLine());
    Label2->setCaption(Story::storyTitle());
    Label3->setCaption(Story::credits());

    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);

    Timer1->start(pageInterval);
}

void Form1::buildFromLayout()
{
    // Back to front, so that each control is stacked over the ones made before it.
    for (auto row = std::rbegin(layoutTable); row != std::rend(layoutTable); ++row) {
        QObject *control = makeControl(*row, this);
        control->setObjectName(QLatin1String(row->name));
        if (auto *widget = qobject_cast<QWidget *>(control)) {
            widget->setGeometry(pixels(*row));
            widget->setVisible(row->visible);
        }
        if (auto *button = qobject_cast<QPushButton *>(control)) {
            button->setText(QLatin1String(row->caption));
            // Neither Enter nor Escape presses a button of this window by itself.
            button->setAutoDefault(false);
            button->setDefault(false);
            // A button that is no tab stop still takes the focus when clicked.
            button->setFocusPolicy(row->tabStop ? Qt::StrongFocus : Qt::ClickFocus);
            // Fitted to the button's size and caption, so both are set first.
            button->setFont(captionFont(*button));
        }
    }

    Timer1 = findChild<QTimer *>(QStringLiteral("Timer1"));
    Command1 = findChild<QPushButton *>(QStringLiteral("Command1"));
    Command2 = findChild<QPushButton *>(QStringLiteral("Command2"));
    Command3 = findChild<QPushButton *>(QStringLiteral("Command3"));
    Command4 = findChild<QPushButton *>(QStringLiteral("Command4"));
    Label1 = findChild<CaptionLabel *>(QStringLiteral("Label1"));
    Label2 = findChild<CaptionLabel *>(QStringLiteral("Label2"));
    Label3 = findChild<CaptionLabel *>(QStringLiteral("Label3"));
    for (int number = 1; number <= int(m_frames.size()); ++number)
        m_frames.at(number - 1) = findChild<PictureBox *>(QStringLiteral("Image%1").arg(number));

    std::vector<const Control *> tabStops;
    for (const Control &row : layoutTable) {
        if (row.tabStop)
            tabStops.push_back(&row);
    }
    std::sort(tabStops.begin(), tabStops.end(),
              [](const Control *a, const Control *b) { return a->tabIndex < b->tabIndex; });
    const auto widget = [this](const Control *row) {
        return findChild<QWidget *>(QString::fromLatin1(row->name));
    };
    for (size_t i = 1; i < tabStops.size(); ++i)
        setTabOrder(widget(tabStops[i - 1]), widget(tabStops[i]));
    widget(tabStops.front())->setFocus();

    // The desktop scheme's window background colour, the end button's own.
    Command1->setBackgroundRole(QPalette::Base);
}

void Form1::Timer1_Timer()
{
    ++m_pageCounter;
    for (int n = 1; n <= 22; ++n) {
        if (m_pageCounter != n)
            continue;
        const Step &step = stepTable[n - 1];
        if (step.shown)
            frame(step.shown)->setVisible(true);
        if (step.hidden)
            frame(step.hidden)->setVisible(false);
        if (step.setsText)
            Label1->setCaption(Story::pageTexts().at(n - 1));
        if (step.resetsCounter)
            m_pageCounter = 0;
    }
}

void Form1::Command1_Click()
{
    endProgram();
}

void Form1::Command2_Click()
{
    Timer1->start();
    Timer1->setInterval(highInterval);
}

void Form1::Command3_Click()
{
    Timer1->stop();
}

void Form1::Command4_Click()
{
    Timer1->start();
    Timer1->setInterval(lowInterval);
}

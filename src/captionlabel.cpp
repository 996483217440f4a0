#include "captionlabel.h"

#include <QEvent>
#include <QFontDatabase>
#include <QPainter>
#include <QResource>

// The face that travels with the program, cut to the book's own characters: registered on first
// use, straight from where the program holds it. Its family name, or nothing if it will not load.
static QString bundledFamily()
{
    static const QString family = [] {
        Q_INIT_RESOURCE(fonts);
        const QResource face(QStringLiteral(":/fonts/book-face.ttf"));
        const QByteArray data =
            face.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(reinterpret_cast<const char *>(face.data()), face.size())
                : face.uncompressedData();
        const QStringList families =
            QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFontFromData(data));
        if (families.isEmpty()) {
            qWarning("pomby: the built-in Japanese font could not be loaded");
            return QString();
        }
        return families.constFirst();
    }();
    return family;
}

CaptionLabel::CaptionLabel(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    // Word wrap breaks at spaces and between Japanese characters, and keeps "。", "、", "」" and
    // "ー" off the start of a line; spaces where a line ends hang outside its width.
    option.setWrapMode(QTextOption::WordWrap);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
}

QFont CaptionLabel::storyFont(int pixelSize, int weight)
{
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), bundledFamily()});
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(true);
    // Hinting would make advances, and so the line breaks, depend on the desktop's settings.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void CaptionLabel::setCaption(const QString &caption)
{
    m_caption = caption;
    m_laidOut = false;
    update();
}

void CaptionLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QStringList CaptionLabel::lines() const
{
    layOut();
    QStringList lines;
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        QString text = m_caption.mid(line.textStart(), line.textLength());
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        lines << text;
    }
    return lines;
}

void CaptionLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        m_laidOut = false;
    QWidget::changeEvent(event);
}

void CaptionLabel::resizeEvent(QResizeEvent *)
{
    m_laidOut = false;
}

// Laid out when it is next drawn or asked for, so that a caption, font and size set one after
// another while the window is built are laid out once.
void CaptionLabel::layOut() const
{
    if (m_laidOut)
        return;
    m_laidOut = true;
    // Lines are set one em apart, never by the font's own line spacing.
    const int pitch = font().pixelSize();
    m_layout.setText(m_caption);
    m_layout.setFont(font());
    m_layout.beginLayout();
    for (int y = 0;; y += pitch) {
        QTextLine line = m_layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width());
        line.setPosition(QPointF(0, y));
    }
    m_layout.endLayout();
}

void CaptionLabel::paintEvent(QPaintEvent *)
{
    layOut();
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setPen(m_color);
    m_layout.draw(&painter, QPointF(0, 0));
}

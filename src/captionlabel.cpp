#include "captionlabel.h"

#include <QEvent>
#include <QFontDatabase>
#include <QPainter>

static void registerBundledFont()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(fonts);
        return QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/ipagp.ttf")) >= 0;
    }();
    if (!registered)
        qWarning("pomby: the built-in Japanese font could not be loaded");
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
    registerBundledFont();
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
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
    layOut();
    update();
}

void CaptionLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QStringList CaptionLabel::lines() const
{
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
        layOut();
    QWidget::changeEvent(event);
}

void CaptionLabel::resizeEvent(QResizeEvent *)
{
    layOut();
}

void CaptionLabel::layOut()
{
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
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setPen(m_color);
    m_layout.draw(&painter, QPointF(0, 0));
}

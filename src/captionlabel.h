#ifndef CAPTIONLABEL_H
#define CAPTIONLABEL_H

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QWidget>

// A text label of the old school, which QLabel cannot be made into: no background of its own,
// text wrapped at its own width from its top left, lines exactly one em apart whatever the font's
// natural spacing, spaces at a line's end hanging, clipped at its rectangle, never resized.
class CaptionLabel : public QWidget
{
    Q_OBJECT

public:
    explicit CaptionLabel(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }

    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    // The caption's lines as they are drawn, spaces at their ends left out.
    QStringList lines() const;

    // The labels' face: the one the story was set in where the machine has it, else the Japanese
    // proportional gothic that travels with the program.
    static QFont storyFont(int pixelSize, int weight);

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layOut() const;

    QString m_caption;
    QColor m_color = Qt::black;
    mutable QTextLayout m_layout;
    mutable bool m_laidOut = false;
};

#endif // CAPTIONLABEL_H

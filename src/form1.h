#ifndef FORM1_H
#define FORM1_H

#include "form.h"

#include <array>

class CaptionLabel;
class PictureBox;
class QPushButton;
class QTimer;

// The story window: built from its stored layout, it turns a page on every tick of Timer1.
class Form1 : public Form
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);

    // For looking on only: the tick handler alone reads and writes the counter.
    qint16 pageCounter() const { return m_pageCounter; }

private slots:
    void Timer1_Timer();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

private:
    void buildFromLayout();
    PictureBox *frame(int number) const { return m_frames.at(number - 1); }

    QTimer *Timer1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command4 = nullptr;
    CaptionLabel *Label1 = nullptr;
    CaptionLabel *Label2 = nullptr;
    CaptionLabel *Label3 = nullptr;
    std::array<PictureBox *, 19> m_frames{};

    qint16 m_pageCounter = 0;
};

#endif // FORM1_H

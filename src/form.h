#ifndef FORM_H
#define FORM_H

#include <QPixmap>
#include <QWidget>

// A top-level window with a backdrop picture drawn at its own size from the top left of its
// inner area, as the program's windows have always looked.
class Form : public QWidget
{
    Q_OBJECT

public:
    explicit Form(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture);

    // Ends the program at once: no tick, click or other event is handled after this call.
    static void endProgram();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

#endif // FORM_H

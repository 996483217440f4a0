#ifndef STORY_H
#define STORY_H

#include <QString>
#include <QStringList>

// The texts the book is made of, as they are built into the program.
namespace Story {

constexpr int pageCount = 21;

// Page texts 1 to 21, at index page - 1.
const QStringList &pageTexts();

QString titleLine();
QString storyTitle();
QString credits();

} // namespace Story

#endif // STORY_H

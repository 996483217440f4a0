/*
 * Loads the book's texts, as UTF-8, from resources built into the program, and ends the program
 * through qFatal if one is missing. Page texts are read once, on the first call, and kept; the
 * other texts are read again on every call.
 */
#include "story.h"

#include <QFile>

namespace {

QString builtInText(const QString &name)
{
    QFile file(QStringLiteral(":/texts/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("pomby: the built-in text %s is missing", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

} // namespace

namespace Story {

const QStringList &pageTexts()
{
    static const QStringList texts = [] {
        QStringList list;
        for (int page = 1; page <= pageCount; ++page)
            list << builtInText(QStringLiteral("page%1.txt").arg(page, 2, 10, QLatin1Char('0')));
        return list;
    }();
    return texts;
}

QString titleLine()
{
    return builtInText(QStringLiteral("title-line.txt"));
}

QString storyTitle()
{
    return builtInText(QStringLiteral("story-title.txt"));
}

QString credits()
{
    return builtInText(QStringLiteral("credits.txt"));
}

} // namespace Story

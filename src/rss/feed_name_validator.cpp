/*
 * Filters feed names one character at a time, moving the cursor back once for each dropped
 * character before it.
 */
#include "rss/feed_name_validator.h"

bool FeedNameValidator::isNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
           u == u' ' || u == u'-';
}

QValidator::State FeedNameValidator::validate(QString &input, int &pos) const
{
    QString kept;
    kept.reserve(input.size());
    int newPos = pos;
    // With "a_b" and the cursor at 3, the underscore is dropped and the cursor moves to 2.
    for (int i = 0; i < input.size(); ++i) {
        if (isNameCharacter(input.at(i)))
            kept += input.at(i);
        else if (i < pos)
            --newPos;
    }
    input = kept;
    pos = qBound(0, newPos, int(input.size()));
    // The result is Acceptable even when empty.
    return Acceptable;
}

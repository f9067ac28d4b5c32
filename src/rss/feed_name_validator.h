#pragma once

#include <QValidator>

// Keeps a typed feed name to ASCII letters, digits, blanks and hyphens. It
// filters whatever arrives (keys, paste, drop): characters outside that set
// are dropped and the rest is kept.
class FeedNameValidator : public QValidator {
    Q_OBJECT
public:
    explicit FeedNameValidator(QObject *parent = nullptr) : QValidator(parent) {}

    State validate(QString &input, int &pos) const override;

    static bool isNameCharacter(QChar c);
};

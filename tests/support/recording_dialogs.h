#pragma once

#include "forms/dialogs.h"

#include <QList>
#include <QStringList>

// Captures reports and answers questions from a queue (No when empty).
// Installs itself for its lifetime.
class RecordingDialogs : public Dialogs {
public:
    RecordingDialogs() { Dialogs::setInstance(this); }
    ~RecordingDialogs() override { Dialogs::setInstance(nullptr); }

    void report(QWidget *, const QString &title, const QString &text, Icon) override
    {
        titles << title;
        reports << text;
    }
    bool askYesNo(QWidget *, const QString &title, const QString &text) override
    {
        titles << title;
        questions << text;
        return answers.isEmpty() ? false : answers.takeFirst();
    }

    // Answers open-file dialogs from a queue (cancelled when empty).
    QStringList openFiles(QWidget *, const OpenFileRequest &request) override
    {
        fileRequests << request;
        return fileAnswers.isEmpty() ? QStringList() : fileAnswers.takeFirst();
    }

    QStringList titles;
    QStringList reports;
    QStringList questions;
    QList<bool> answers;
    QList<OpenFileRequest> fileRequests;
    QList<QStringList> fileAnswers;
};

#pragma once

#include "forms/dialogs.h"

#include <QList>
#include <QStringList>

// Captures reports and answers questions from a queue (No when empty);
// answers the folder browser from a queue of its own (cancelled when empty).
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
    QString browseForFolder(QWidget *, const QString &title, const QString &startFolder) override
    {
        folderTitles << title;
        folderStarts << startFolder;
        return folders.isEmpty() ? QString() : folders.takeFirst();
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
    // The folder browser: titles and start folders asked for, and the
    // folders to answer in turn ("" = cancelled, also when the queue is empty).
    QStringList folderTitles;
    QStringList folderStarts;
    QStringList folders;
    QList<OpenFileRequest> fileRequests;
    QList<QStringList> fileAnswers;
};

#pragma once

#include "forms/dialogs.h"
#include "media/track_list.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

// The open-file dialog as the local media window uses it: filter, title,
// initial folder and owner set beforehand, then shown; the answer stays in
// filename() until the next showing.
class cFileDialog {
public:
    QString Filter;
    int FilterIndex = 1;
    QString DefaultExt;
    QString DialogTitle;
    QString InitDir;
    bool multiSelect = false;
    bool mustExist = true;
    QPointer<QWidget> owner;

    // Shows the dialog (through the Dialogs seam). False when cancelled;
    // the previous answer is then kept.
    bool ShowOpen();

    // The full paths of the last answer.
    QStringList filename() const { return m_filename; }

    // The answer as tracks: each file's own folder (ending in "/") and its
    // bare name, in the order given. Nothing for an answer that cannot be
    // parsed (no answer yet, an empty path).
    QList<Track> ParseMultiFileName() const;

private:
    QStringList m_filename;
};

// The filter of the local media window.
extern const QString kMediaFileFilter;

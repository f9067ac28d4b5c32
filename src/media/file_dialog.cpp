/*
 * Shows the open-file dialog through Dialogs, using the settings held in the public fields, and
 * turns the chosen paths into tracks. Only a non-empty answer replaces the stored one.
 */
#include "media/file_dialog.h"

const QString kMediaFileFilter =
    QStringLiteral("Media Files (*mp3,wma,mp4,avi,flv,dat,vob)|"
                   "*.mp3;*.avi;*.mp4;*.wma;*.flv;*.dat;*.vob|All Files (*.*)|*.*");

bool cFileDialog::ShowOpen()
{
    OpenFileRequest request;
    request.title = DialogTitle;
    request.initialDir = InitDir;
    request.filter = Filter;
    request.filterIndex = FilterIndex;
    request.multiSelect = multiSelect;
    request.mustExist = mustExist;
    const QStringList chosen = Dialogs::instance().openFiles(owner.data(), request);
    if (chosen.isEmpty())
        return false;
    m_filename = chosen;
    return true;
}

QList<Track> cFileDialog::ParseMultiFileName() const
{
    QList<Track> tracks;
    for (const QString &path : m_filename) {
        const Track track = trackFromPath(path);
        // Paths that produce a track with an empty name are dropped, so the result can be shorter
        // than filename().
        if (!track.name.isEmpty())
            tracks << track;
    }
    return tracks;
}
